#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/tables/BallReflectType.h"

namespace Trelix6 {

// One ball skin of the ball table.
struct BallData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;  // ball ID, for example "BAL001"
    std::int32_t Price = 0;  // price in gold
    float Size = 0.0f;  // ball size; the flying radius is Size / 200
    std::int32_t SizeInt = 0;  // size class shown in the shop
    BallReflectType TheBallReflectType{};  // reflection rule
    float ReflectValue = 0.0f;  // bound of the volley's random reflection angle
    std::optional<std::string> SpritePath;
    std::optional<std::string> ParticlePath;
    std::optional<std::string> SpinePath;
    std::optional<std::string> SpineSkin;  // skin name; empty means "001"
    std::int32_t IDInteger = 0;  // numeric ball number

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BallData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &BallData::DataIndex),
            Member("ID", &BallData::ID),
            Member("Price", &BallData::Price),
            Member("Size", &BallData::Size),
            Member("SizeInt", &BallData::SizeInt),
            Member("TheBallReflectType", &BallData::TheBallReflectType),
            Member("ReflectValue", &BallData::ReflectValue),
            Member("SpritePath", &BallData::SpritePath),
            Member("ParticlePath", &BallData::ParticlePath),
            Member("SpinePath", &BallData::SpinePath),
            Member("SpineSkin", &BallData::SpineSkin),
            Member("IDInteger", &BallData::IDInteger)};
    }
};

}  // namespace Trelix6
