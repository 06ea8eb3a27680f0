#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "engine/base/Color.h"

namespace Trelix6 {

// One brick colour of the colour table.
struct BlockColorData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;  // colour ID, for example "BKC001"
    std::optional<std::string> NameLoc;
    engine::Color BeginColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color EndColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color AppearanceColor{0.0f, 0.0f, 0.0f, 0.0f};  // the colour a health-coloured brick fades from when it enters the board

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BlockColorData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &BlockColorData::DataIndex),
            Member("ID", &BlockColorData::ID),
            Member("NameLoc", &BlockColorData::NameLoc),
            Member("BeginColor", &BlockColorData::BeginColor),
            Member("EndColor", &BlockColorData::EndColor),
            Member("AppearanceColor", &BlockColorData::AppearanceColor)};
    }
};

}  // namespace Trelix6
