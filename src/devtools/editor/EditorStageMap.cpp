/*
 * Builds a stage map from the editor's flat cell list and reads stage numbers out of IDs. The list
 * is checked for whole rows before anything is allocated; each cell's position in it then gives
 * its column and row, and the block table decides whether and how a brick is placed there.
 */
#include "devtools/editor/EditorStageMap.h"

#include <limits>

namespace Trelix6 {

namespace {

constexpr std::int32_t kOneCellBrick = 11;

}  // namespace

std::shared_ptr<StageMapData> EditorStageMap::FromStageInfo(const TrelixEditor::StageInfoData& stage,
                                                            const BlockDataCollection& blocks, bool isRescue,
                                                            std::string& why) {
    static const std::vector<TrelixEditor::GridItemData> kNoItems;
    // A stage that never got a grid is treated like one with an empty list, so both end in the
    // same refusal below.
    const auto& items = stage.TheGridItemDataCollection ? stage.TheGridItemDataCollection->TheGridItemDatas : kNoItems;
    const std::size_t n = items.size();
    if (n == 0) {
        why = "the stage '" + stage.DataID + "' has no grid items";
        return nullptr;
    }
    if (n % kColumns != 0) {
        why = "the stage '" + stage.DataID + "' has " + std::to_string(n) + " grid items, not whole rows of " +
              std::to_string(kColumns);
        return nullptr;
    }
    if (n / kColumns > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        why = "the stage '" + stage.DataID + "' has too many rows";
        return nullptr;
    }

    auto map = std::make_shared<StageMapData>();
    map->StageID = stage.DataID;
    const int rows = static_cast<int>(n / kColumns);
    map->TheBlockDatas.emplace(kColumns, rows);
    for (std::size_t i = 0; i < n; ++i) {
        const TrelixEditor::GridItemData& item = items[i];
        const auto* found = blocks.DataDict.find(item.DataID);
        // Empty cells come this way too, since their blank ID is looked up like an unknown one.
        if (!found || !*found) continue;
        const BlockData& kind = **found;
        // Other cells of a big brick are skipped, or the brick would be placed once for each cell
        // it covers.
        if (kind.BigTypeInt != kOneCellBrick && item.BigAnchor == 0) continue;
        // Item 25 lands in column 3 (25 % 11) of row 2 (25 / 11).
        const int column = static_cast<int>(i % kColumns);
        const int row = static_cast<int>(i / kColumns);
        auto cell = std::make_shared<StageMapBlockData>();
        cell->DataID = item.DataID;
        // Numbered by position in the list; the index the server sent is not used.
        cell->DataObjectIndex = static_cast<std::int32_t>(i);
        cell->HorzIndex = column;
        cell->VertIndex = row;
        cell->HealthPoint = kind.ItemTypeInt != 0 ? 1 : item.HealthPoint;
        cell->BigAnchor = item.BigAnchor != 0;
        cell->BlockColorID = isRescue ? std::string(kRescueColorID) : item.ColorID;
        (*map->TheBlockDatas)(column, row) = std::move(cell);
    }
    return map;
}

std::optional<std::int32_t> EditorStageMap::StageIndexOf(std::string_view dataID) {
    std::int64_t number = 0;
    bool any = false;
    for (const char c : dataID) {
        if (c < '0' || c > '9') continue;
        any = true;
        number = number * 10 + (c - '0');
        // Tested after each digit, so the 64-bit number stays far from overflowing however long
        // the ID is.
        if (number > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    if (!any) return 0;
    // Digits are joined across the whole ID, so "s1e02" reads as 102 and gives 101. "stage0000"
    // gives -1, so callers must check the lower bound.
    return static_cast<std::int32_t>(number - 1);
}

}  // namespace Trelix6
