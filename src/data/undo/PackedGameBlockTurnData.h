/*
 * Records the state of one board cell so that PackedGameTurnData can keep a whole 11 by 13 board
 * of them. The snapshot holds cells through shared pointers that start out empty, so a pointer has
 * to be checked before the cell is asked whether it has a brick.
 */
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

// One board cell of the undo snapshot.
struct PackedGameBlockTurnData {
    std::int32_t HorzIndex = 0;
    std::int32_t VertIndex = 0;
    // A brick can be recorded away from its origin: a cell at column 4 with origin column 3
    // belongs to a brick that starts in another cell.
    std::int32_t OriginHorzIndex = 0;  // column of the brick's origin cell
    std::int32_t OriginVertIndex = 0;  // row of the brick's origin cell
    std::int32_t HealthPoint = 0;  // -1 marks a cell without a brick
    std::int32_t DataObjectIndex = 0;
    std::optional<std::string> BlockDataID;
    std::optional<std::string> BlockColorID;

    // Tests for more than zero, so both the -1 marker and the default 0 of a fresh cell mean no
    // brick.
    bool IsExistBlock() const { return HealthPoint > 0; }

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedGameBlockTurnData";
    static constexpr auto Members() {
        return std::tuple{
            Member("HorzIndex", &PackedGameBlockTurnData::HorzIndex),
            Member("VertIndex", &PackedGameBlockTurnData::VertIndex),
            Member("OriginHorzIndex", &PackedGameBlockTurnData::OriginHorzIndex),
            Member("OriginVertIndex", &PackedGameBlockTurnData::OriginVertIndex),
            Member("HealthPoint", &PackedGameBlockTurnData::HealthPoint),
            Member("DataObjectIndex", &PackedGameBlockTurnData::DataObjectIndex),
            Member("BlockDataID", &PackedGameBlockTurnData::BlockDataID),
            Member("BlockColorID", &PackedGameBlockTurnData::BlockColorID)};
    }
};

}  // namespace Trelix6
