#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/maps/StageMapData.h"

namespace Trelix6 {

// One Infinity map with the turns it serves.
struct InfinityStageData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;
    std::int32_t TurnMin = 0;  // first turn served, from 1
    std::int32_t TurnMax = 0;  // last turn served
    std::optional<std::string> MapFilePath;  // map name

    // In memory only: the preloaded map and the row order the play world builds.
    std::shared_ptr<StageMapData> MapData;
    std::vector<std::pair<std::int32_t, std::int32_t>> MapLineBeginIndexList;  // (row count, first row)
    std::vector<std::int32_t> MapLineIndexList;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "InfinityStageData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &InfinityStageData::DataIndex),
            Member("ID", &InfinityStageData::ID),
            Member("TurnMin", &InfinityStageData::TurnMin),
            Member("TurnMax", &InfinityStageData::TurnMax),
            Member("MapFilePath", &InfinityStageData::MapFilePath)};
    }
};

}  // namespace Trelix6
