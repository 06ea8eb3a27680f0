/*
 * Turns one authored map into JSON after proving it playable in its mode. Build creates a MapCheck
 * for a single Run: overall shape first, then each cell, then the "+" marks, then totals for the
 * whole map, and the JSON last. The cell pass fills the position sets and counters that the later
 * steps read, so the order is fixed. The first fault throws ContentError, so ToJson works only on
 * a map that passed.
 */
#include "ContentMapBuilder.h"

#include <map>
#include <set>
#include <utility>

#include "ContentError.h"

namespace {

using nlohmann::json;
using Mode = ContentMapBuilder::Mode;

// These are compared with a kind's actionType, while the warp codes below are compared with its
// itemType; the two number ranges are separate.
constexpr int kAnchor = 2, kAnchorShield = 3, kSteel = 4;
// Codes from kRescueFirst upwards count as rescue bricks, so a new action numbered 51 or more is
// refused in other modes.
constexpr int kRescueFirst = 51, kSwitch1 = 51, kSwitch2 = 52, kRescueClear = 53, kRescueImage = 55;
constexpr int kWarpEnter = 5, kWarpExit = 6;

std::string CellName(int column, int row) {
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Keeps references to the grid and tables, so both must outlive it. The counters are not reset, so
// use one object per map.
class MapCheck {
public:
    MapCheck(const MapGrid& grid, Mode mode, const ContentTables& tables) : grid_(grid), mode_(mode), tables_(tables) {}

    json Run() {
        CheckShape();
        for (const auto& cell : grid_.cells) CheckCell(cell);
        // This has to wait for the whole cell loop: coveredBy_ is complete only then, and an
        // earlier test would reject marks whose brick comes later.
        for (const auto& c : grid_.covered) {
            if (!coveredBy_.count({c.column, c.row}))
                throw ContentError(grid_.file, c.line, CellName(c.column, c.row) + ": \"+\" is not covered by a big brick");
        }
        CheckCounts();
        return ToJson();
    }

private:
    void CheckShape() const {
        if (mode_ == Mode::Infinity) {
            if (grid_.rows < 2) throw ContentError(grid_.file, "an Infinity map needs at least two rows");
        } else if (grid_.rows < ContentMapBuilder::kBoardRows) {
            throw ContentError(grid_.file, "a stage map needs at least 13 rows (the whole board)");
        }
    }

    void CheckCell(const MapGrid::Cell& cell) {
        // Throws on every call, so the code after the kind test can rely on a non-null pointer.
        const auto fail = [&](const std::string& what) {
            throw ContentError(grid_.file, cell.line, CellName(cell.column, cell.row) + ": " + what);
        };
        const auto* kind = tables_.FindBlock(cell.dataId);
        if (!kind) fail("unknown DataID \"" + cell.dataId + "\"");
        if (!tables_.HasColor(cell.colorId)) fail("unknown colour \"" + cell.colorId + "\"");
        if (cell.healthPoint < 1) fail("hit points must be at least 1");
        const int action = kind->actionType;
        const bool anchored = action == kAnchor || action == kAnchorShield || action == kSteel;
        if (anchored && cell.row == 0) fail("steel and anchor bricks cannot stand on row 0 (the stage would be lost at once)");
        if (mode_ != Mode::Rescue && action >= kRescueFirst) fail("rescue bricks belong in rescue maps");
        if (mode_ == Mode::Infinity) CheckInfinityCell(*kind, fail);
        CountKinds(*kind);
        PlaceBig(cell, *kind, fail);
    }

    // Takes the caller's lambda as a parameter so that errors keep the file, line and cell prefix
    // built in CheckCell.
    template <class Fail>
    void CheckInfinityCell(const ContentTables::BlockKind& kind, Fail fail) const {
        // Every Infinity row enters on the same row: a brick that never drops or spans two
        // rows would be overlapped by the next one, and warps need a pair made at stage start.
        if (kind.bigType != 11) fail("big bricks cannot enter as an Infinity row");
        if (kind.actionType == kAnchor || kind.actionType == kAnchorShield || kind.actionType == kSteel)
            fail("anchors and steel never drop and would block the Infinity entry row");
        if (kind.itemType == kWarpEnter || kind.itemType == kWarpExit) fail("warps are not available in Infinity");
    }

    void CountKinds(const ContentTables::BlockKind& kind) {
        ++actions_[kind.actionType];
        ++items_[kind.itemType];
        // Steel and item bricks do not count as something to break. A normal map made of those
        // alone leaves this at 0, and CheckCounts refuses it.
        if (kind.itemType == 0 && kind.actionType != kSteel) ++objective_;
    }

    template <class Fail>
    void PlaceBig(const MapGrid::Cell& cell, const ContentTables::BlockKind& kind, Fail fail) {
        if (occupied_.count({cell.column, cell.row})) fail("lies under a big brick");
        occupied_.insert({cell.column, cell.row});
        // The tens digit is the width and the units digit the height: 12 is one column by two
        // rows. On row 12 of a 13-row map, 12 + 2 = 14 exceeds 13, so it is refused.
        const int w = kind.bigType / 10, h = kind.bigType % 10;
        if (cell.column + w > MapGrid::kColumns || cell.row + h > grid_.rows)
            fail("a " + std::to_string(w) + " x " + std::to_string(h) + " brick does not fit on the board here");
        for (int dr = 0; dr < h; ++dr) {
            for (int dc = 0; dc < w; ++dc) {
                if (dc == 0 && dr == 0) continue;
                const std::pair<int, int> at{cell.column + dc, cell.row + dr};
                // A 22 brick at (0, 0) needs marks at (1, 0), (0, 1) and (1, 1). The emplace below
                // then claims each mark for one brick, and a second claim means two big bricks
                // overlap.
                if (!IsCovered(at)) fail("big brick needs \"+\" at " + CellName(at.first, at.second));
                if (!coveredBy_.emplace(at, cell.line).second) fail("overlaps another big brick at " + CellName(at.first, at.second));
            }
        }
    }

    bool IsCovered(const std::pair<int, int>& at) const {
        for (const auto& c : grid_.covered)
            if (c.column == at.first && c.row == at.second) return true;
        return false;
    }

    void CheckCounts() const {
        if (mode_ != Mode::Infinity) {
            // With both counts at most 1, the equality test that follows leaves either no warps or
            // one full pair. Infinity is exempt because CheckInfinityCell has already refused each
            // warp.
            if (Items(kWarpEnter) > 1 || Items(kWarpExit) > 1) throw ContentError(grid_.file, "a map holds at most one warp pair");
            if (Items(kWarpEnter) != Items(kWarpExit)) throw ContentError(grid_.file, "a warp entrance needs its exit");
        }
        if (mode_ == Mode::Normal && objective_ == 0) throw ContentError(grid_.file, "no brick to break");
        if (mode_ == Mode::Rescue) {
            if (Actions(kRescueImage) != 1) throw ContentError(grid_.file, "a rescue map needs exactly one jail picture brick");
            if (Actions(kRescueClear) < 1) throw ContentError(grid_.file, "a rescue map needs a clear brick");
            if (Actions(kSwitch1) < 1 || Actions(kSwitch2) < 1) throw ContentError(grid_.file, "a rescue map needs both switches");
        }
        // Reached with no cells only in Infinity, as the tests above already reject an empty
        // normal or rescue map.
        if (grid_.cells.empty()) throw ContentError(grid_.file, "the map is empty");
    }

    int Actions(int code) const { const auto it = actions_.find(code); return it == actions_.end() ? 0 : it->second; }
    int Items(int code) const { const auto it = items_.find(code); return it == items_.end() ? 0 : it->second; }

    json ToJson() const {
        json columns = json::array();
        for (int c = 0; c < MapGrid::kColumns; ++c) columns.push_back(json::array());
        // Every column gets its full length in nulls first, so empty and covered cells stay null
        // and the array position remains the row.
        for (auto& column : columns)
            for (int r = 0; r < grid_.rows; ++r) column.push_back(nullptr);
        for (const auto& cell : grid_.cells) {
            const auto* kind = tables_.FindBlock(cell.dataId);
            // DataObjectIndex counts row by row although the array is nested by column: column 3
            // of row 2 gives 2 * kColumns + 3.
            columns[cell.column][cell.row] = json{
                {"DataID", cell.dataId},
                {"DataObjectIndex", cell.row * MapGrid::kColumns + cell.column},
                {"HorzIndex", cell.column},
                {"VertIndex", cell.row},
                {"HealthPoint", cell.healthPoint},
                {"BigAnchor", kind->bigType != 11},
                {"BlockColorID", cell.colorId}};
        }
        return json{{"StageID", grid_.stageId}, {"TheBlockDatas", columns}};
    }

    const MapGrid& grid_;
    Mode mode_;
    const ContentTables& tables_;
    std::set<std::pair<int, int>> occupied_;
    std::map<std::pair<int, int>, int> coveredBy_;
    std::map<int, int> actions_;
    std::map<int, int> items_;
    int objective_ = 0;
};

}  // namespace

json ContentMapBuilder::Build(const MapGrid& grid, Mode mode, const ContentTables& tables) {
    return MapCheck(grid, mode, tables).Run();
}
