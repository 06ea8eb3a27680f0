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
#include "data/undo/PackedGameBlockTurnData.h"

namespace Trelix6 {

// The undo snapshot of the board.
struct PackedGameTurnData {
    static constexpr int kColumns = 11;
    static constexpr int kRows = 13;

    std::int32_t TotalBallCount = 0;
    std::int32_t SingleTurnBallCount = 0;  // extra balls for this one turn
    std::int32_t DestroyedObjectiveBlockCount = 0;
    float ReturnBallPosX = 0.0f;  // x of the launch point
    std::int32_t Score = 0;
    // Cells [column, row], 11 by 13; a new snapshot's cells are empty references.
    std::optional<Array2D<std::shared_ptr<PackedGameBlockTurnData>>> TheGameBlockTurnDatas{
        Array2D<std::shared_ptr<PackedGameBlockTurnData>>(kColumns, kRows)};

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedGameTurnData";
    static constexpr auto Members() {
        return std::tuple{
            Member("TotalBallCount", &PackedGameTurnData::TotalBallCount),
            Member("SingleTurnBallCount", &PackedGameTurnData::SingleTurnBallCount),
            Member("DestroyedObjectiveBlockCount", &PackedGameTurnData::DestroyedObjectiveBlockCount),
            Member("ReturnBallPosX", &PackedGameTurnData::ReturnBallPosX),
            Member("Score", &PackedGameTurnData::Score),
            Member("TheGameBlockTurnDatas", &PackedGameTurnData::TheGameBlockTurnDatas)};
    }
};

}  // namespace Trelix6
