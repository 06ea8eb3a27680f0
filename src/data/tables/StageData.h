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

// One Normal stage of the stage table.
struct StageData {
    std::int32_t DataIndex = 0;  // stage index
    std::optional<std::string> ID;
    std::optional<std::string> Text;  // title shown on the result panels
    std::optional<std::string> IconPath;
    std::int32_t BallCount = 0;  // balls at the start
    std::optional<std::string> MapFilePath;  // map name
    std::int32_t Star2Score = 0;
    std::int32_t Star3Score = 0;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &StageData::DataIndex),
            Member("ID", &StageData::ID),
            Member("Text", &StageData::Text),
            Member("IconPath", &StageData::IconPath),
            Member("BallCount", &StageData::BallCount),
            Member("MapFilePath", &StageData::MapFilePath),
            Member("Star2Score", &StageData::Star2Score),
            Member("Star3Score", &StageData::Star3Score)};
    }
};

}  // namespace Trelix6
