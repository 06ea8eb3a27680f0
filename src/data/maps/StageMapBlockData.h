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

// One brick of a stage map.
struct StageMapBlockData {
    std::optional<std::string> DataID;  // brick kind: a BlockData ID
    std::int32_t DataObjectIndex = 0;  // object number within the map
    std::int32_t HorzIndex = 0;  // column
    std::int32_t VertIndex = 0;  // row
    std::int32_t HealthPoint = 0;  // starting health; in Infinity maps 2 doubles the turn health
    bool BigAnchor = false;  // anchor (lower-left) cell of a brick larger than one cell
    std::optional<std::string> BlockColorID;  // colour: a BlockColorData ID

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageMapBlockData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataID", &StageMapBlockData::DataID),
            Member("DataObjectIndex", &StageMapBlockData::DataObjectIndex),
            Member("HorzIndex", &StageMapBlockData::HorzIndex),
            Member("VertIndex", &StageMapBlockData::VertIndex),
            Member("HealthPoint", &StageMapBlockData::HealthPoint),
            Member("BigAnchor", &StageMapBlockData::BigAnchor),
            Member("BlockColorID", &StageMapBlockData::BlockColorID)};
    }
};

}  // namespace Trelix6
