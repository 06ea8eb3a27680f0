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

// Uniform grid over the board. An entry is listed in every cell its bounds touch, with its
// bounds and layer bit beside it so that a walk reads only the cells. One whose bounds lie
// partly outside the grid is also kept on the straddling list, and one wholly outside (or
// with bounds that are not finite) only on the overflow list; queries test those lists
// themselves. The cells are packed into flat arrays (by rows and again by columns), rebuilt
// before a walk after any change.
class BroadphaseGrid {
public:
    static constexpr int kMaxCells = 1 << 16;
    // Distances along the line are trusted to this much when the walk decides to stop.
    static constexpr float kWalkMargin = 1e-3f;

    // One entry as a cell lists it.
    struct Listing {
        static constexpr std::uint32_t kShared = 1u << 31;
        static constexpr std::uint32_t kBox = 1u << 30;
        Bounds2D bounds;
        std::uint32_t layerBit = 0;
        std::uint32_t tag = 0;  // the entry's id, with kShared and kBox as they apply

        std::uint32_t id() const { return tag & ~(kShared | kBox); }
        // Listed in more than one cell or on the straddling list: a query may meet it twice.
        bool shared() const { return (tag & kShared) != 0; }
        // The entry is the box its bounds describe.
        bool box() const { return (tag & kBox) != 0; }
    };

    // Without configure() the grid has no cells and every entry overflows.
    // A bad area or cell size is logged and leaves the grid without cells.
    bool configure(const Rect& area, float cellSize);
    bool hasCells() const { return nx_ > 0; }

    // `box`: the entry is exactly the box its bounds describe. Ids from 2^30 up are kept on
    // the overflow list.
    void insert(std::uint32_t id, const Bounds2D& bounds, std::uint32_t layerBit, bool box);
    void update(std::uint32_t id, const Bounds2D& bounds, bool box);
    void setLayerBit(std::uint32_t id, std::uint32_t layerBit);
    void remove(std::uint32_t id);
    void clear();

    std::span<const std::uint32_t> overflow() const { return overflow_; }
    std::span<const std::uint32_t> straddling() const { return straddling_; }

    // How far the centre line runs inside the grid's area, less a margin for rounding; 0 when
    // it starts outside. Every contact made inside the area is found through the cells, so a
    // straddling entry the walk has not met there is met no sooner than this.
    // `inverse` is 1 / direction per axis, 0 on an axis the line does not move along.
    // `whole` tells whether the line stays inside the area to its end.
    float insideFor(const SweepInput& in, Vector2 inverse, bool& whole) const;

    // Visits the listings of every cell the sweep's circle can touch, nearest cells first.
    // visitor.visit(listing) is called for each (a shared entry perhaps more than once);
    // between steps along the line visitor.canStop(t) is asked whether the walk may end, t
    // being a distance below which no unvisited listing can be met.
    // Inlined into its caller, so that the visitor's state stays in registers.
    template <class Visitor>
    [[gnu::always_inline]] inline void walk(const SweepInput& in, Vector2 inverse, Visitor& visitor);

    // What insideFor and walk work out of a line that starts strictly inside the grid's area
    // (the usual cast of a ball in play), from one pass over its borders.
    struct InsideLine {
        float inside = 0.0f;  // as insideFor gives it
        bool whole = false;   // as insideFor sets it
        float exit = 0.0f;    // where the centre line leaves the grid grown by the walk's margin
    };
    // False when the line does not start strictly inside the area or does not move; then
    // insideFor and walk are the way.
    bool startsInside(const SweepInput& in, Vector2 inverse, InsideLine& line) const;
    // walk for a line that startsInside gave `line` for: the same visits in the same order.
    template <class Visitor>
    [[gnu::always_inline]] inline void walkFromInside(const SweepInput& in, Vector2 inverse, const InsideLine& line,
                                                      Visitor& visitor);

private:
    enum class Placement : std::uint8_t { Inside, Straddling, Outside };
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        constexpr bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        bool present = false;
        Placement placement = Placement::Outside;
        CellRange range;
        std::uint32_t listSlot = 0;  // on the overflow or straddling list
        Bounds2D bounds;
        std::uint32_t layerBit = 0;
        bool box = false;
    };

    Placement placementFor(const Bounds2D& bounds, CellRange& range) const;
    void place(std::uint32_t id, Entry& entry, Placement placement, const CellRange& range);
    void unplace(std::uint32_t id, Entry& entry);
    void rebuildCells();
    int cellX(float x) const { return static_cast<int>(std::floor((x - origin_.x) / cellSize_)); }
    int cellY(float y) const { return static_cast<int>(std::floor((y - origin_.y) / cellSize_)); }
    // The cell whose span on one axis holds `v` (in cells from the origin `o`), clamped to 0..n-1.
    int clampedCell(float v, float o, int n) const {
        const float q = (v - o) * inverseCell_;
        if (!(q > 0.0f)) return 0;
        return q >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(q);
    }
    // The cells packed one row after another, and again one column after another, so that
    // a run of cells across a slab is one run of listings either way.
    struct Packing {
        // Cell c (y * nx + x by rows, x * ny + y by columns) lists listings[start[c] ..
        // start[c + 1]), in id order.
        std::vector<std::uint32_t> start;
        std::vector<Listing> listings;
        std::span<const Listing> run(std::size_t first, std::size_t last) const {
            return {listings.data() + start[first], listings.data() + start[last + 1]};
        }
    };
    std::span<const Listing> cell(int x, int y) const {
        const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(x);
        return byRows_.run(c, c);
    }
    template <class Visitor>
    void visitPoint(const SweepInput& in, float grow, Visitor& visitor) const;
    // The walk's slabs, once the line's window over the grown grid is known.
    // `fromInside`: the line starts strictly inside the area and tEnter is 0.
    template <bool fromInside, class Visitor>
    [[gnu::always_inline]] inline void walkSlabs(const SweepInput& in, Vector2 inverse, float grow, float tEnter,
                                                 float tExit, Visitor& visitor) const;

    Vector2 origin_;
    Vector2 far_;  // the corner across from the origin
    float cellSize_ = 1.0f;
    float inverseCell_ = 1.0f;
    int nx_ = 0;
    int ny_ = 0;
    std::vector<Entry> entries_;
    Packing byRows_;
    Packing byColumns_;
    std::vector<std::uint32_t> fill_;  // scratch of the rebuild
    bool cellsStale_ = false;
    std::vector<std::uint32_t> overflow_;
    std::vector<std::uint32_t> straddling_;
};

// `x > y ? x : y` and `x < y ? x : y` (y when either is NaN) as one maxss or minss on the
// values where they stand; the intrinsics' forms move them through a general register, and
// the plain forms become branches.
inline float maxOrSecond(float x, float y) {
#if defined(__SSE2__) && defined(__GNUC__)
    asm("maxss %1, %0" : "+x"(x) : "x"(y));
    return x;
#else
    return x > y ? x : y;
#endif
}
inline float minOrSecond(float x, float y) {
#if defined(__SSE2__) && defined(__GNUC__)
    asm("minss %1, %0" : "+x"(x) : "x"(y));
    return x;
#else
    return x < y ? x : y;
#endif
}
// `v > 0 ? v : +0` (+0 for -0 and NaN too), then at most `last`.
inline float clampedToRow(float v, float last) { return minOrSecond(maxOrSecond(v, 0.0f), last); }

// Inline: every cast asks it.
inline float BroadphaseGrid::insideFor(const SweepInput& in, Vector2 inverse, bool& whole) const {
    whole = false;
    if (!hasCells()) return 0.0f;
    const Vector2 o = in.origin;
    if (!(o.x > origin_.x && o.x < far_.x && o.y > origin_.y && o.y < far_.y)) return 0.0f;
    // Where the line crosses the border it heads for on each axis; never on an axis it does
    // not move along.
    constexpr float never = std::numeric_limits<float>::infinity();
    const float ux = inverse.x > 0.0f   ? (far_.x - o.x) * inverse.x
                     : inverse.x < 0.0f ? (origin_.x - o.x) * inverse.x
                                        : never;
    const float uy = inverse.y > 0.0f   ? (far_.y - o.y) * inverse.y
                     : inverse.y < 0.0f ? (origin_.y - o.y) * inverse.y
                                        : never;
    const float until = std::min(std::min(in.maxDistance, ux), uy);
    whole = until == in.maxDistance;
    return std::max(0.0f, until - kWalkMargin);
}

// Inline: every cast from inside the grid asks it. Each value as insideFor and walk take it:
// from a centre strictly inside, the line's entry into the grown grid is 0 (each axis's nearer
// border product is negative, and an axis the line does not move along bounds nothing), and
// the farther product on an axis is the one of the border it heads for, as insideFor takes it.
inline bool BroadphaseGrid::startsInside(const SweepInput& in, Vector2 inverse, InsideLine& line) const {
    const Vector2 o = in.origin;
    if (!(o.x > origin_.x && o.x < far_.x && o.y > origin_.y && o.y < far_.y)) return false;
    if (in.direction.x == 0.0f && in.direction.y == 0.0f) return false;
    constexpr float never = std::numeric_limits<float>::infinity();
    const float grow = in.radius + CircleSweep::kContactSlop + kWalkMargin;
    // Per axis: where the line crosses the area's border it heads for, and the grown border.
    auto cross = [grow](float o, float inv, float lo, float hi, float& u, float& e) {
        if (inv > 0.0f) {
            u = (hi - o) * inv;
            e = ((hi + grow) - o) * inv;
        } else if (inv < 0.0f) {
            u = (lo - o) * inv;
            e = ((lo - grow) - o) * inv;
        } else {
            u = e = never;
        }
    };
    float u[2], e[2];
    cross(o.x, inverse.x, origin_.x, far_.x, u[0], e[0]);
    cross(o.y, inverse.y, origin_.y, far_.y, u[1], e[1]);
    const float until = std::min(std::min(in.maxDistance, u[0]), u[1]);
    line.whole = until == in.maxDistance;
    line.inside = std::max(0.0f, until - kWalkMargin);
    line.exit = std::min(std::min(in.maxDistance, e[0]), e[1]);
    return true;
}

// A circle that does not move meets only the cells around where it stands.
template <class Visitor>
void BroadphaseGrid::visitPoint(const SweepInput& in, float grow, Visitor& visitor) const {
    const Vector2 p = in.origin;
    const float gx0 = p.x - grow, gx1 = p.x + grow, gy0 = p.y - grow, gy1 = p.y + grow;
    if (!(gx1 >= origin_.x && gy1 >= origin_.y && gx0 <= far_.x && gy0 <= far_.y)) return;
    const int x0 = clampedCell(gx0, origin_.x, nx_), x1 = clampedCell(gx1, origin_.x, nx_);
    const int y0 = clampedCell(gy0, origin_.y, ny_), y1 = clampedCell(gy1, origin_.y, ny_);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (const Listing& l : cell(x, y)) visitor.visit(l);
}

// The line is walked in slabs, one row (or column) of cells at a time along the axis it moves
// most on. A slab's listings can be met only while the centre is within `grow` of the slab,
// which is a window of the line's distance; the cells of the slab that the line passes in
// that window, grown by `grow` across, are all it has to visit. Slabs further on cannot be met
// before the line comes within `grow` of them, which is what canStop is told. Rounding in the
// windows and cell indices is far smaller than the margin in `grow`.
template <class Visitor>
void BroadphaseGrid::walk(const SweepInput& in, Vector2 inverse, Visitor& visitor) {
    if (!hasCells()) return;
    if (cellsStale_) rebuildCells();
    const float grow = in.radius + CircleSweep::kContactSlop + kWalkMargin;
    const Vector2 d = in.direction;
    if (d.x == 0.0f && d.y == 0.0f) {
        visitPoint(in, grow, visitor);
        return;
    }
    const Vector2 p = in.origin;
    // Where the centre line is within `grow` of the grid at all.
    float tEnter = 0.0f;
    float tExit = in.maxDistance;
    {
        const float o[2] = {p.x, p.y}, inv[2] = {inverse.x, inverse.y};
        const float lo[2] = {origin_.x - grow, origin_.y - grow};
        const float hi[2] = {far_.x + grow, far_.y + grow};
        for (int axis = 0; axis < 2; ++axis) {
            if (inv[axis] == 0.0f) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) return;
                continue;
            }
            float ta = (lo[axis] - o[axis]) * inv[axis];
            float tb = (hi[axis] - o[axis]) * inv[axis];
            if (ta > tb) std::swap(ta, tb);
            tEnter = std::max(tEnter, ta);
            tExit = std::min(tExit, tb);
        }
        if (!(tEnter <= tExit)) return;
    }
    walkSlabs<false>(in, inverse, grow, tEnter, tExit, visitor);
}

template <class Visitor>
void BroadphaseGrid::walkFromInside(const SweepInput& in, Vector2 inverse, const InsideLine& line, Visitor& visitor) {
    if (cellsStale_) rebuildCells();
    walkSlabs<true>(in, inverse, in.radius + CircleSweep::kContactSlop + kWalkMargin, 0.0f, line.exit, visitor);
}

template <bool fromInside, class Visitor>
void BroadphaseGrid::walkSlabs(const SweepInput& in, Vector2 inverse, float grow, float tEnter, float tExit,
                               Visitor& visitor) const {
    const Vector2 d = in.direction;
    const Vector2 p = in.origin;
    const float c = cellSize_;
    // a: the axis the slabs step along; b: across; both measured in cells from the origin.
    const bool alongX = std::fabs(d.x) >= std::fabs(d.y);
    const float inverseA = alongX ? inverse.x : inverse.y;
    const float ua = ((alongX ? p.x : p.y) - (alongX ? origin_.x : origin_.y)) * inverseCell_;
    const float ub = ((alongX ? p.y : p.x) - (alongX ? origin_.y : origin_.x)) * inverseCell_;
    const float perCellA = c * inverseA;                     // distance per cell along a, signed
    const float db = (alongX ? d.y : d.x) * inverseCell_;    // cells across per unit of distance
    const int na = alongX ? nx_ : ny_, nb = alongX ? ny_ : nx_;
    const float g = grow * inverseCell_;
    const int step = inverseA > 0.0f ? 1 : -1;
    const float sg = static_cast<float>(step) * g;
    // Distance at which the centre reaches `cells` along a.
    auto at = [ua, perCellA](float cells) { return (cells - ua) * perCellA; };
    // The cell of `v` in a row of n, clamped: 0 unless v is above 0, else n - 1 from `last`
    // (n - 1 as a float) on, else v's whole cells.
    auto cellOf = [](float v, float last) { return static_cast<std::ptrdiff_t>(clampedToRow(v, last)); };
    const float lastB = static_cast<float>(nb - 1), cellsB = static_cast<float>(nb);
    const Packing& packing = alongX ? byColumns_ : byRows_;
    const std::uint32_t* const starts = packing.start.data();
    const Listing* const listings = packing.listings.data();
    // From inside (tEnter 0) the centre starts at ua, above 0, which adding a zero keeps.
    const float startA = fromInside ? ua : ua + (alongX ? d.x : d.y) * inverseCell_ * tEnter;
    int k = static_cast<int>(cellOf(startA - sg, static_cast<float>(na - 1)));
    // A slab is entered across its near border (k, or k + 1 going down) and left across its
    // far one; its window runs from `grow` before the one to `grow` past the other. Borders
    // are whole numbers of cells, exact as floats, so the far one steps with k.
    float windowStart = at(static_cast<float>(step > 0 ? k : k + 1) - sg);
    float far = static_cast<float>(step > 0 ? k + 1 : k);
    const float farStep = static_cast<float>(step);
    // A window never starts past tExit: the first is tested here, and each later one starts
    // at its windowStart or at tEnter, both tested no later than tExit before it is reached.
    if (!(maxOrSecond(windowStart, tEnter) <= tExit)) return;
    for (; k >= 0 && k < na; k += step, far += farStep) {
        // std::max(tEnter, windowStart) and std::min(tExit, at(far + sg)).
        const float w0 = maxOrSecond(windowStart, tEnter);
        const float w1 = minOrSecond(at(far + sg), tExit);
        if (w0 <= w1) {
            const float b0 = ub + db * w0, b1 = ub + db * w1;
            const float lo = std::min(b0, b1) - g, hi = std::max(b0, b1) + g;
            if (hi >= 0.0f && lo <= cellsB) {
                const std::uint32_t* const slabStarts = starts + static_cast<std::size_t>(k) * static_cast<std::size_t>(nb);
                const Listing* const first = listings + slabStarts[cellOf(lo, lastB)];
                const Listing* const end = listings + slabStarts[cellOf(hi, lastB) + 1];
                // Across the slab in the way the line moves, so nearer cells come first.
                if (db < 0.0f) {
                    for (const Listing* it = end; it != first;) visitor.visit(*--it);
                } else {
                    for (const Listing* it = first; it != end; ++it) visitor.visit(*it);
                }
            }
        }
        // The next slab is met no sooner than the line comes within `grow` of its border.
        windowStart = at(far - sg);
        if (!(windowStart <= tExit)) return;
        if (visitor.canStop(windowStart)) return;
    }
}

}  // namespace engine
