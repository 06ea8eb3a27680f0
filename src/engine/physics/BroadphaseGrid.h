#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/CircleSweep.h"

namespace engine {

// Uniform grid over the board. An entry whose bounds lie wholly inside the grid is listed in
// every cell its bounds touch; any other entry goes to the overflow list, which every query
// tests. Moving an entry within the same cells costs one comparison.
class BroadphaseGrid {
public:
    static constexpr int kMaxCells = 1 << 16;
    // Distances along the line are trusted to this much when the walk decides to stop.
    static constexpr float kWalkMargin = 1e-3f;

    // Without configure() the grid has no cells and every entry overflows.
    // A bad area or cell size is logged and leaves the grid without cells.
    bool configure(const Rect& area, float cellSize);
    bool hasCells() const { return nx_ > 0; }

    void insert(std::uint32_t id, const Bounds2D& bounds);
    void update(std::uint32_t id, const Bounds2D& bounds);
    void remove(std::uint32_t id);
    void clear();

    std::span<const std::uint32_t> overflow() const { return overflow_; }

    // Visits the entries of every cell the sweep's circle can touch, nearest cells first.
    // visitor.visit(id) is called for each listed entry (an entry in several cells more
    // than once); after each step along the line visitor.canStop(t) is asked whether the
    // walk may end, t being a distance below which no unvisited entry can be met.
    template <class Visitor>
    void walk(const SweepInput& in, Visitor& visitor);

private:
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        constexpr bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        bool present = false;
        bool inCells = false;
        CellRange range;
        std::uint32_t overflowSlot = 0;
    };

    bool rangeFor(const Bounds2D& bounds, CellRange& range) const;
    void place(std::uint32_t id, Entry& entry, bool inCells, const CellRange& range);
    void unplace(std::uint32_t id, Entry& entry);
    int cellX(float x) const { return static_cast<int>(std::floor((x - origin_.x) / cellSize_)); }
    int cellY(float y) const { return static_cast<int>(std::floor((y - origin_.y) / cellSize_)); }
    template <class Visitor>
    void visitBand(Vector2 a, Vector2 b, float grow, CellRange& previous, Visitor& visitor);

    Vector2 origin_;
    float cellSize_ = 1.0f;
    float inverseCell_ = 1.0f;
    int nx_ = 0;
    int ny_ = 0;
    std::vector<Entry> entries_;
    std::vector<std::vector<std::uint32_t>> cells_;
    std::vector<std::uint32_t> overflow_;
};

// The cells that the segment a-b, grown by `grow` on every side, overlaps; those of
// `previous` (the piece before, which the walk has just visited) are skipped. The pieces of
// one walk move the same way on both axes, so a cell seen earlier is always in `previous`.
template <class Visitor>
void BroadphaseGrid::visitBand(Vector2 a, Vector2 b, float grow, CellRange& previous, Visitor& visitor) {
    // Multiplying by the inverse cell size may put a border a rounding off; the grown
    // margin is far wider, so the range still covers every cell the piece can touch.
    auto first = [this](float v, float o, int n) {
        const float q = (v - o) * inverseCell_;
        if (!(q > 0.0f)) return 0;
        return q >= static_cast<float>(n) ? n : static_cast<int>(q);
    };
    auto last = [this](float v, float o, int n) {
        const float q = (v - o) * inverseCell_;
        if (q < 0.0f) return -1;
        return q >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(q);
    };
    const CellRange r{first(std::min(a.x, b.x) - grow, origin_.x, nx_), first(std::min(a.y, b.y) - grow, origin_.y, ny_),
                      last(std::max(a.x, b.x) + grow, origin_.x, nx_), last(std::max(a.y, b.y) + grow, origin_.y, ny_)};
    for (int y = r.y0; y <= r.y1; ++y) {
        const bool rowSeen = y >= previous.y0 && y <= previous.y1;
        for (int x = r.x0; x <= r.x1; ++x) {
            if (rowSeen && x >= previous.x0 && x <= previous.x1) continue;
            for (std::uint32_t id : cells_[y * nx_ + x]) visitor.visit(id);
        }
    }
    previous = r;
}

template <class Visitor>
void BroadphaseGrid::walk(const SweepInput& in, Visitor& visitor) {
    if (!hasCells()) return;
    // A contact point lies within the radius of the centre line, so beyond `reach` cells
    // outside the grid the circle can touch no entry; the 1% spare absorbs rounding at cell
    // borders.
    const int reach = static_cast<int>(std::floor((in.radius + CircleSweep::kContactSlop) / cellSize_ + 0.01f)) + 1;
    const float c = cellSize_;
    const Vector2 lo{origin_.x - reach * c, origin_.y - reach * c};
    const Vector2 hi{origin_.x + (nx_ + reach) * c, origin_.y + (ny_ + reach) * c};
    const Vector2 p = in.origin;
    const Vector2 d = in.direction;

    float tEnter = 0.0f;
    float tExit = in.maxDistance;
    const float o[2] = {p.x, p.y}, dir[2] = {d.x, d.y}, l[2] = {lo.x, lo.y}, h[2] = {hi.x, hi.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (dir[axis] == 0.0f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return;
            continue;
        }
        float ta = (l[axis] - o[axis]) / dir[axis];
        float tb = (h[axis] - o[axis]) / dir[axis];
        if (ta > tb) std::swap(ta, tb);
        tEnter = std::max(tEnter, ta);
        tExit = std::min(tExit, tb);
        if (tEnter > tExit) return;
    }

    const Vector2 start = p + d * tEnter;
    int ix = std::clamp(cellX(start.x), -reach, nx_ + reach - 1);
    int iy = std::clamp(cellY(start.y), -reach, ny_ + reach - 1);
    const int stepX = d.x > 0.0f ? 1 : (d.x < 0.0f ? -1 : 0);
    const int stepY = d.y > 0.0f ? 1 : (d.y < 0.0f ? -1 : 0);
    const float inf = std::numeric_limits<float>::infinity();
    // The circle's centre stays within this of the line piece it is on; the margin covers the
    // rounding of the piece's ends.
    const float grow = in.radius + CircleSweep::kContactSlop + kWalkMargin;
    // Each step enters a new cell; the cap only guards against non-finite input.
    const int maxSteps = 2 * (nx_ + ny_ + 4 * reach + 4);
    // The line is walked cell by cell; each piece of it brings the cells its grown bounds
    // overlap, so a thin circle looks only at the cells along its own path.
    CellRange seen;
    float tPiece = tEnter;
    for (int steps = 0; steps < maxSteps; ++steps) {
        // Borders are measured from the origin every step, so no error builds up.
        float tx = stepX == 0 ? inf : (origin_.x + static_cast<float>(ix + (stepX > 0)) * c - p.x) / d.x;
        float ty = stepY == 0 ? inf : (origin_.y + static_cast<float>(iy + (stepY > 0)) * c - p.y) / d.y;
        float tNext = std::min(tx, ty);
        visitBand(p + d * tPiece, p + d * std::min(tNext, tExit), grow, seen, visitor);
        if (!(tNext <= tExit + kWalkMargin)) return;
        if (visitor.canStop(tNext)) return;
        if (tx <= ty)
            ix += stepX;
        else
            iy += stepY;
        tPiece = tNext;
        if (ix < -reach || ix >= nx_ + reach || iy < -reach || iy >= ny_ + reach) return;
    }
}

}  // namespace engine
