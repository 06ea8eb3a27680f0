#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/containers/Array2D.h"
#include "data/maps/StageMapBlockData.h"

namespace Trelix6 {

// One stage map: cells indexed [column, row], row 0 at the bottom; empty cells are null.
struct StageMapData {
    std::optional<std::string> StageID;
    std::optional<Array2D<std::shared_ptr<StageMapBlockData>>> TheBlockDatas;  // the cell grid

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageMapData";
    static constexpr auto Members() {
        return std::tuple{
            Member("StageID", &StageMapData::StageID),
            Member("TheBlockDatas", &StageMapData::TheBlockDatas)};
    }
};

}  // namespace Trelix6
