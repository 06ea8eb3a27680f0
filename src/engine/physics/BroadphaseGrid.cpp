/*
 * Sorts collider bounds into a uniform grid of cells, listed once by rows and once by columns.
 * entries_ is the record by id; insert, update and remove change it at once, while the cell
 * listings are only marked stale and rebuilt whole by rebuildCells. Colliders clear of the grid go
 * to overflow_ and never into cells; those crossing its edge go to straddling_ and into the cells
 * they touch. configure sizes the grid and empties everything, so colliders must be inserted again
 * after it.
 */
#include "engine/physics/BroadphaseGrid.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
// Bounds are widened by this before they are sorted into cells, so that a collider resting
// exactly on a cell border is listed on both sides.
constexpr float kBoundsMargin = 1e-4f;
}  // namespace

bool BroadphaseGrid::configure(const Rect& area, float cellSize) {
    clear();
    nx_ = ny_ = 0;
    byRows_.start.clear();
    byColumns_.start.clear();
    bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                  std::isfinite(area.height) && std::isfinite(cellSize);
    if (!finite || cellSize <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) {
        Log::error("PhysicsScene2D: bad broadphase grid, every collider is tested on each cast");
        return false;
    }
    // Worked out in double and checked against kMaxCells before the casts, so a huge area over a
    // tiny cell cannot overflow int. A width of 10 with cells of 3 gives 4 columns, and far_.x
    // then lies 12 from the origin, past the area's own edge.
    double nx = std::ceil(static_cast<double>(area.width) / cellSize);
    double ny = std::ceil(static_cast<double>(area.height) / cellSize);
    if (nx * ny > kMaxCells) {
        Log::error("PhysicsScene2D: broadphase grid has too many cells, every collider is tested on each cast");
        return false;
    }
    origin_ = {area.x, area.y};
    cellSize_ = cellSize;
    inverseCell_ = 1.0f / cellSize;
    nx_ = static_cast<int>(nx);
    ny_ = static_cast<int>(ny);
    far_ = {origin_.x + static_cast<float>(nx_) * cellSize_, origin_.y + static_cast<float>(ny_) * cellSize_};
    // One more element than cells: cell c owns the listings from start[c] up to start[c + 1].
    byRows_.start.assign(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_) + 1, 0);
    byColumns_.start = byRows_.start;
    return true;
}

BroadphaseGrid::Placement BroadphaseGrid::placementFor(const Bounds2D& bounds, CellRange& range) const {
    if (!hasCells()) return Placement::Outside;
    const Bounds2D b = bounds.expanded(kBoundsMargin);
    const float right = far_.x;
    const float top = far_.y;
    // Not finite, or clear of the grid.
    if (!(b.min.x <= right && b.min.y <= top && b.max.x >= origin_.x && b.max.y >= origin_.y) ||
        !std::isfinite(b.min.x) || !std::isfinite(b.min.y) || !std::isfinite(b.max.x) || !std::isfinite(b.max.y)) {
        return Placement::Outside;
    }
    range = {std::clamp(cellX(std::max(b.min.x, origin_.x)), 0, nx_ - 1),
             std::clamp(cellY(std::max(b.min.y, origin_.y)), 0, ny_ - 1),
             std::clamp(cellX(std::min(b.max.x, right)), 0, nx_ - 1),
             std::clamp(cellY(std::min(b.max.y, top)), 0, ny_ - 1)};
    // The far edges are exclusive here though they count as touching above, so widened bounds
    // ending exactly on one are Straddling.
    const bool inside = b.min.x >= origin_.x && b.min.y >= origin_.y && b.max.x < right && b.max.y < top;
    return inside ? Placement::Inside : Placement::Straddling;
}

void BroadphaseGrid::insert(std::uint32_t id, const Bounds2D& bounds, std::uint32_t layerBit, bool box) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    Entry& entry = entries_[id];
    if (entry.present) unplace(id, entry);
    entry.bounds = bounds;
    entry.layerBit = layerBit;
    entry.box = box;
    CellRange range;
    // An id too large for a listing's tag is kept off the cells.
    const Placement placement = id < Listing::kBox ? placementFor(bounds, range) : Placement::Outside;
    place(id, entry, placement, range);
}

void BroadphaseGrid::update(std::uint32_t id, const Bounds2D& bounds, bool box) {
    if (id >= entries_.size() || !entries_[id].present) {
        // A removed id comes back with the layer bit it last had; one never seen gets 0.
        insert(id, bounds, id < entries_.size() ? entries_[id].layerBit : 0u, box);
        return;
    }
    Entry& entry = entries_[id];
    entry.bounds = bounds;
    entry.box = box;
    CellRange range;
    const Placement placement = id < Listing::kBox ? placementFor(bounds, range) : Placement::Outside;
    // With the same cells, no list changes. The listings still hold copies of the bounds and box
    // flag, so they go stale; overflow_ holds ids alone and needs nothing.
    if (placement == entry.placement && (placement == Placement::Outside || range == entry.range)) {
        if (placement != Placement::Outside) cellsStale_ = true;
        return;
    }
    unplace(id, entry);
    place(id, entry, placement, range);
}

void BroadphaseGrid::setLayerBit(std::uint32_t id, std::uint32_t layerBit) {
    if (id >= entries_.size() || !entries_[id].present) return;
    Entry& entry = entries_[id];
    if (entry.layerBit == layerBit) return;
    entry.layerBit = layerBit;
    if (entry.placement != Placement::Outside) cellsStale_ = true;
}

void BroadphaseGrid::remove(std::uint32_t id) {
    if (id >= entries_.size() || !entries_[id].present) return;
    unplace(id, entries_[id]);
}

void BroadphaseGrid::clear() {
    entries_.clear();
    overflow_.clear();
    straddling_.clear();
    for (Packing* packing : {&byRows_, &byColumns_}) {
        packing->listings.clear();
        // Zeroed and not shrunk, so the grid keeps its size and each cell reads as empty.
        std::fill(packing->start.begin(), packing->start.end(), 0u);
    }
    cellsStale_ = false;
}

void BroadphaseGrid::place(std::uint32_t id, Entry& entry, Placement placement, const CellRange& range) {
    entry.present = true;
    entry.placement = placement;
    entry.range = range;
    if (placement != Placement::Inside) {
        std::vector<std::uint32_t>& list = placement == Placement::Outside ? overflow_ : straddling_;
        entry.listSlot = static_cast<std::uint32_t>(list.size());
        list.push_back(id);
    }
    if (placement != Placement::Outside) cellsStale_ = true;
}

void BroadphaseGrid::unplace(std::uint32_t id, Entry& entry) {
    entry.present = false;
    if (entry.placement != Placement::Outside) cellsStale_ = true;
    if (entry.placement == Placement::Inside) return;
    // Swap-remove; the entry moved into the hole learns its new slot.
    std::vector<std::uint32_t>& list = entry.placement == Placement::Outside ? overflow_ : straddling_;
    // Removing 7 from {7, 4, 9} moves 9 into slot 0 and leaves {9, 4}, so entries_[9].listSlot
    // becomes 0.
    const std::uint32_t slot = entry.listSlot;
    const std::uint32_t moved = list.back();
    list[slot] = moved;
    list.pop_back();
    if (moved != id) entries_[moved].listSlot = slot;
}

// A counting sort, run once per packing: count, sum, then fill. It needs a configured grid, as
// start must have at least one element. Ids come out ascending within each cell.
void BroadphaseGrid::rebuildCells() {
    cellsStale_ = false;
    const std::size_t nx = static_cast<std::size_t>(nx_), ny = static_cast<std::size_t>(ny_);
    auto pack = [this](Packing& packing, auto&& cellOf) {
        std::fill(packing.start.begin(), packing.start.end(), 0u);
        auto each = [this, &cellOf](auto&& f) {
            for (std::uint32_t id = 0; id < entries_.size(); ++id) {
                const Entry& e = entries_[id];
                if (!e.present || e.placement == Placement::Outside) continue;
                for (int y = e.range.y0; y <= e.range.y1; ++y)
                    for (int x = e.range.x0; x <= e.range.x1; ++x) f(id, e, cellOf(x, y));
            }
        };
        each([&packing](std::uint32_t, const Entry&, std::size_t c) { ++packing.start[c + 1]; });
        // Counts were stored one place ahead, so summing turns them into starts: counts of 2, 0
        // and 1 sit as {0, 2, 0, 1} and become {0, 2, 2, 3}, leaving cell 1 empty.
        for (std::size_t c = 1; c < packing.start.size(); ++c) packing.start[c] += packing.start[c - 1];
        packing.listings.resize(packing.start.back());
        fill_.assign(packing.start.begin(), packing.start.end() - 1);
        each([this, &packing](std::uint32_t id, const Entry& e, std::size_t c) {
            // True when the collider can turn up more than once, in several cells or also in
            // straddling_.
            const bool shared =
                e.placement == Placement::Straddling || e.range.x1 > e.range.x0 || e.range.y1 > e.range.y0;
            packing.listings[fill_[c]++] = {e.bounds, e.layerBit,
                                            id | (shared ? Listing::kShared : 0u) | (e.box ? Listing::kBox : 0u)};
        });
    };
    // In a grid of 4 columns and 3 rows, cell (2, 1) is 6 by rows and 7 by columns.
    pack(byRows_, [nx](int x, int y) { return static_cast<std::size_t>(y) * nx + static_cast<std::size_t>(x); });
    pack(byColumns_, [ny](int x, int y) { return static_cast<std::size_t>(x) * ny + static_cast<std::size_t>(y); });
}

}  // namespace engine
