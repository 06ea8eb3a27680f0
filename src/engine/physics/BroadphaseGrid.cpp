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
    cells_.clear();
    bool finite = std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
                  std::isfinite(area.height) && std::isfinite(cellSize);
    if (!finite || cellSize <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) {
        Log::error("PhysicsScene2D: bad broadphase grid, every collider is tested on each cast");
        return false;
    }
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
    cells_.resize(static_cast<std::size_t>(nx_) * ny_);
    return true;
}

bool BroadphaseGrid::rangeFor(const Bounds2D& bounds, CellRange& range) const {
    if (!hasCells()) return false;
    const Bounds2D b = bounds.expanded(kBoundsMargin);
    if (!(b.min.x >= origin_.x && b.min.y >= origin_.y && b.max.x < origin_.x + nx_ * cellSize_ &&
          b.max.y < origin_.y + ny_ * cellSize_)) {
        return false;  // also catches non-finite bounds
    }
    range = {std::clamp(cellX(b.min.x), 0, nx_ - 1), std::clamp(cellY(b.min.y), 0, ny_ - 1),
             std::clamp(cellX(b.max.x), 0, nx_ - 1), std::clamp(cellY(b.max.y), 0, ny_ - 1)};
    return true;
}

void BroadphaseGrid::insert(std::uint32_t id, const Bounds2D& bounds) {
    if (id >= entries_.size()) entries_.resize(id + 1);
    Entry& entry = entries_[id];
    if (entry.present) unplace(id, entry);
    CellRange range;
    bool inCells = rangeFor(bounds, range);
    place(id, entry, inCells, range);
}

void BroadphaseGrid::update(std::uint32_t id, const Bounds2D& bounds) {
    if (id >= entries_.size() || !entries_[id].present) {
        insert(id, bounds);
        return;
    }
    Entry& entry = entries_[id];
    CellRange range;
    bool inCells = rangeFor(bounds, range);
    if (inCells == entry.inCells && (!inCells || range == entry.range)) return;
    unplace(id, entry);
    place(id, entry, inCells, range);
}

void BroadphaseGrid::remove(std::uint32_t id) {
    if (id >= entries_.size() || !entries_[id].present) return;
    unplace(id, entries_[id]);
}

void BroadphaseGrid::clear() {
    entries_.clear();
    overflow_.clear();
    for (auto& cell : cells_) cell.clear();
}

void BroadphaseGrid::place(std::uint32_t id, Entry& entry, bool inCells, const CellRange& range) {
    entry.present = true;
    entry.inCells = inCells;
    entry.range = range;
    if (!inCells) {
        entry.overflowSlot = static_cast<std::uint32_t>(overflow_.size());
        overflow_.push_back(id);
        return;
    }
    for (int y = range.y0; y <= range.y1; ++y)
        for (int x = range.x0; x <= range.x1; ++x) cells_[y * nx_ + x].push_back(id);
}

void BroadphaseGrid::unplace(std::uint32_t id, Entry& entry) {
    entry.present = false;
    if (!entry.inCells) {
        // Swap-remove; the entry moved into the hole learns its new slot.
        std::uint32_t slot = entry.overflowSlot;
        std::uint32_t moved = overflow_.back();
        overflow_[slot] = moved;
        overflow_.pop_back();
        if (moved != id) entries_[moved].overflowSlot = slot;
        return;
    }
    const CellRange& r = entry.range;
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            auto& cell = cells_[y * nx_ + x];
            auto it = std::find(cell.begin(), cell.end(), id);
            if (it == cell.end()) continue;
            *it = cell.back();
            cell.pop_back();
        }
    }
}

}  // namespace engine
