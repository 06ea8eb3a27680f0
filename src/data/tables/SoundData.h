#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// One row of the sound table layout (no sound table is loaded).
struct SoundData {
    std::int32_t DataIndex = 0;
    std::optional<std::string> ID;
    std::optional<std::string> AudioPath;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "SoundData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &SoundData::DataIndex),
            Member("ID", &SoundData::ID),
            Member("AudioPath", &SoundData::AudioPath)};
    }
};

}  // namespace Trelix6
