/*
 * Decodes a map's bytes, checks that its bricks fit the board and, for Rescue, recolours them.
 * Read takes these steps in that order and stops at the first failure, logging the reason with the
 * resource name and returning null. Validate leaves the map unchanged and hands its reason back
 * through error.
 */
#include "data/manager/StageMapReader.h"

#include "data/codec/MessagePackCodec.h"
#include "engine/base/Log.h"

namespace Trelix6 {

namespace {

struct Size {
    int width = 1;
    int height = 1;
};

// Tens digit the width, units digit the height; anything unusable counts as one cell.
Size BrickSize(const StageMapBlockData& cell, const BlockDataCollection* blocks) {
    // Without a table, an ID or a matching row the brick counts as 1 x 1, so an unknown kind alone
    // does not refuse the map.
    if (!blocks || !cell.DataID) return {};
    const auto* row = blocks->DataDict.find(*cell.DataID);
    if (!row || !*row) return {};
    // 23 gives width 2 and height 3; 5 gives 0 and 5, which the clamp turns into 1 x 5.
    const int big = (*row)->BigTypeInt;
    Size s{big / 10, big % 10};
    if (s.width < 1) s.width = 1;
    if (s.height < 1) s.height = 1;
    return s;
}

std::string CellName(int column, int row) {
    return "cell [" + std::to_string(column) + ", " + std::to_string(row) + "]";
}

// Returns false so that Validate can store its reason and leave in one statement; a null error
// drops the text.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::shared_ptr<StageMapData> StageMapReader::Read(std::span<const std::uint8_t> bytes, std::string_view resource,
                                                   GameModeType mode, const BlockDataCollection* blocks) {
    const auto decoded = MessagePackCodec::DeserializeFramed<StageMapData>(bytes);
    if (!decoded.Ok()) {
        engine::Log::error("StageMap " + std::string(resource) + ": cannot be read: " + decoded.Error->ToString());
        return nullptr;
    }
    if (!decoded.Record) {
        engine::Log::error("StageMap " + std::string(resource) + ": holds no map");
        return nullptr;
    }
    std::string why;
    if (!Validate(*decoded.Record, mode, blocks, &why)) {
        engine::Log::error("StageMap " + std::string(resource) + ": refused: " + why);
        return nullptr;
    }
    // Has to follow Validate, which has established that TheBlockDatas holds a grid.
    if (mode == GameModeType::Rescue) {
        for (auto& cell : decoded.Record->TheBlockDatas->Cells())
            if (cell) cell->BlockColorID = std::string(kRescueColorID);
    }
    return decoded.Record;
}

bool StageMapReader::Validate(const StageMapData& map, GameModeType mode, const BlockDataCollection* blocks,
                              std::string* error) {
    if (!map.TheBlockDatas) return Fail(error, "it has no cell grid");
    const auto& grid = *map.TheBlockDatas;
    if (grid.Length1() != kColumns)
        return Fail(error, "it has " + std::to_string(grid.Length1()) + " columns, the board has " +
                               std::to_string(kColumns));
    const bool infinity = mode == GameModeType::Infinity;
    // Normal and Rescue bricks stand where their cell says; Infinity bricks enter at the top.
    const int rows = infinity ? kInfinityGridRows : grid.Length2();
    for (int c = 0; c < grid.Length1(); ++c) {
        for (int r = 0; r < grid.Length2(); ++r) {
            const auto& cell = grid(c, r);
            if (!cell) continue;
            // The position comes from the brick's own indexes; the slot (c, r) only names the cell
            // in messages. Infinity ignores VertIndex and tests at the entry row.
            const int column = cell->HorzIndex;
            const int row = infinity ? kInfinityEntryRow : cell->VertIndex;
            if (column < 0 || column >= kColumns || row < 0 || row >= rows)
                return Fail(error, CellName(c, r) + " names column " + std::to_string(cell->HorzIndex) + ", row " +
                                       std::to_string(cell->VertIndex) + ", outside the " + std::to_string(kColumns) +
                                       " x " + std::to_string(rows) + " grid");
            const Size size = BrickSize(*cell, blocks);
            // The brick spreads right and up from its position: at column 9 a width of 2 ends at
            // 11 and fits, at column 10 it ends at 12 and is refused. In Infinity, row 13 takes a
            // height of 2 but not 3.
            if (column + size.width > kColumns || row + size.height > rows)
                return Fail(error, CellName(c, r) + " holds a " + std::to_string(size.width) + " x " +
                                       std::to_string(size.height) + " brick at column " + std::to_string(column) +
                                       ", row " + std::to_string(row) + " that does not fit the " +
                                       std::to_string(kColumns) + " x " + std::to_string(rows) + " grid");
        }
    }
    return true;
}

}  // namespace Trelix6
