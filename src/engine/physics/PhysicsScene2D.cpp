/*
 * Keeps a scene's colliders in reusable slots, together with two structures derived from them: a
 * grid fed with their bounds, and castInfo_, a per-slot copy of bounds, layer bit, generation,
 * serial and owner. An edit resolves its handle through live, checks its input where it can be
 * bad, changes the collider and calls refreshCastInfo; if the geometry may have moved,
 * grid_.update follows. Leaving out either step lets the copies drift from the collider. Bad input
 * is logged and refused, except that a new collider's bad layer becomes 0 and a non-convex polygon
 * becomes its hull.
 */
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/PhysicsScene2DCast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool allFinite(std::span<const Vector2> points) {
    return std::all_of(points.begin(), points.end(), [](Vector2 p) { return finite(p); });
}

// True when, in the order given, every point lies on the inner side of every edge: then
// each edge is part of the outline and the sweep sees the convex shape the points mean.
// Repeated or collinear points are allowed.
bool isConvexInOrder(std::span<const Vector2> points) {
    const std::size_t n = points.size();
    float area2 = 0.0f;
    for (std::size_t i = 0; i < n; ++i) area2 += Vector2::cross(points[i], points[(i + 1) % n]);
    // Catches collinear points and outlines whose loops cancel out. The bow-tie (0,0), (1,1),
    // (1,0), (0,1) sums to 0 - 1 + 1 + 0 = 0; addPolygon then uses its hull, the unit square.
    if (area2 == 0.0f) return false;
    // Either winding is accepted; the sign turns "inner side" the right way round for both.
    const float side = area2 > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = points[i];
        Vector2 e = points[(i + 1) % n] - a;
        // Tests every point, not just the next corner: a five-pointed star drawn in one stroke
        // turns the same way at each corner, yet has points outside its edges.
        for (std::size_t j = 0; j < n; ++j) {
            Vector2 f = points[j] - a;
            // Rounding allowance for points that lie on an edge's line.
            float allowance = 1e-6f * e.magnitude() * f.magnitude();
            // The allowance grows with both lengths, so it limits the angle rather than a
            // distance. A repeated point makes e or f zero, and 0 < -0 is false, so it passes.
            if (side * Vector2::cross(e, f) < -allowance) return false;
        }
    }
    return true;
}

// Counter-clockwise convex hull (monotone chain) without collinear points; returns its size.
int convexHull(std::span<const Vector2> points, std::array<Vector2, 2 * PhysicsScene2D::kMaxPolygonPoints>& hull) {
    std::array<Vector2, PhysicsScene2D::kMaxPolygonPoints> sorted{};
    // The clamp keeps the copy inside sorted, whatever the caller passes.
    const int n = std::min(static_cast<int>(points.size()), PhysicsScene2D::kMaxPolygonPoints);
    std::copy(points.begin(), points.begin() + n, sorted.begin());
    // Insertion sort: at most eight points.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0; --j) {
            Vector2 a = sorted[j - 1], b = sorted[j];
            // Orders by x, then y, as the chain below requires. Equal points stop the inner loop,
            // so duplicates end up side by side.
            if (!(b.x < a.x || (b.x == a.x && b.y < a.y))) break;
            std::swap(sorted[j - 1], sorted[j]);
        }
    }
    int k = 0;
    // Builds the lower side from left to right. Popping on <= 0 also drops collinear and repeated
    // points: for (0,0), (1,0), (2,0) the cross product at the third point is 0 and the middle one
    // goes.
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Vector2::cross(hull[k - 1] - hull[k - 2], sorted[i] - hull[k - 2]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    // Builds the upper side from right to left, from n - 2 because the rightmost point is already
    // on the hull. The lower limit of k + 1 keeps the pops from eating into the finished lower
    // side.
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Vector2::cross(hull[k - 1] - hull[k - 2], sorted[i] - hull[k - 2]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    // The walk ends on its starting point again, so the last entry is not counted: a unit square
    // leaves k = 5 and returns 4. Collinear points return 2 at most, and no points return 0.
    return std::max(k - 1, 0);
}

}  // namespace

PhysicsScene2D::PhysicsScene2D(const Rect& gridArea, float cellSize) {
    grid_.configure(gridArea, cellSize);
}

// Fails only for a placement that is not finite. A layer out of range is replaced by 0 in `layer`,
// which the caller must use instead of desc.layer.
bool PhysicsScene2D::checkDesc(const ColliderDesc2D& desc, int& layer) const {
    if (!finite(desc.position) || !finite(desc.offset) || !finite(desc.scale) ||
        !std::isfinite(desc.rotation)) {
        Log::error("PhysicsScene2D: collider placement is not finite");
        return false;
    }
    layer = desc.layer;
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("PhysicsScene2D: collider layer " + std::to_string(layer) + " is outside 0..31, using 0");
        layer = 0;
    }
    return true;
}

ColliderHandle PhysicsScene2D::addBox(Vector2 size, const ColliderDesc2D& desc) {
    int layer = 0;
    if (!checkDesc(desc, layer)) return {};
    // A size of zero is allowed; such a box is flat, and Collider2D then treats it as not solid.
    if (!finite(size) || size.x < 0.0f || size.y < 0.0f) {
        Log::error("PhysicsScene2D: box size must be finite and not negative");
        return {};
    }
    Collider2D c;
    c.setDesc(desc);
    // Must follow setDesc, which copies the unchecked layer. refreshCastInfo shifts by this value,
    // and a shift outside 0..31 is undefined.
    c.setLayer(layer);
    c.setBox(size, desc.offset);
    return add(c);
}

ColliderHandle PhysicsScene2D::addPolygon(std::span<const Vector2> points, const ColliderDesc2D& desc) {
    int layer = 0;
    if (!checkDesc(desc, layer)) return {};
    if (points.size() < 3 || points.size() > static_cast<std::size_t>(kMaxPolygonPoints) || !allFinite(points)) {
        Log::error("PhysicsScene2D: polygon needs 3 to 8 finite points");
        return {};
    }
    Collider2D c;
    c.setDesc(desc);
    c.setLayer(layer);
    // A polygon convex in its given order keeps its points and winding. Otherwise the hull is
    // stored, and localPoints returns the hull's points.
    if (isConvexInOrder(points)) {
        c.setPolygon(points);
    } else {
        std::array<Vector2, 2 * kMaxPolygonPoints> hull{};
        int n = convexHull(points, hull);
        if (n < 3) {
            Log::error("PhysicsScene2D: polygon has no area");
            return {};
        }
        Log::error("PhysicsScene2D: polygon is not convex, using its convex hull");
        c.setPolygon({hull.data(), static_cast<std::size_t>(n)});
    }
    return add(c);
}

ColliderHandle PhysicsScene2D::addEdgeChain(std::span<const Vector2> points, const ColliderDesc2D& desc) {
    int layer = 0;
    if (!checkDesc(desc, layer)) return {};
    if (points.size() < 2 || !allFinite(points)) {
        Log::error("PhysicsScene2D: edge chain needs at least 2 finite points");
        return {};
    }
    Collider2D c;
    c.setDesc(desc);
    c.setLayer(layer);
    c.setEdgeChain(points);
    return add(c);
}

ColliderHandle PhysicsScene2D::add(Collider2D& prepared) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        // A reused slot keeps the generation that remove moved on, so handles to its former
        // collider still fail to match.
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.collider = std::move(prepared);
    slot.alive = true;
    // Slots are reused, so an index says nothing about age; the serial grows with each add and
    // does.
    slot.serial = nextSerial_++;
    // refreshCastInfo writes by index, so the entry has to exist first. The insert below then
    // reads the layer bit which that call worked out.
    if (castInfo_.size() < slots_.size()) castInfo_.resize(slots_.size());
    refreshCastInfo(index);
    grid_.insert(index, slot.collider.bounds(), castInfo_[index].layerBit, slot.collider.isPlainBox());
    ++liveCount_;
    return {index, slot.generation};
}

bool PhysicsScene2D::remove(ColliderHandle handle) {
    Slot* slot = live(handle);
    if (!slot) return false;
    grid_.remove(handle.index);
    slot->alive = false;
    ++slot->generation;  // every handle to the old collider is now stale
    // Releases the chain's points, and must precede the refresh so that the cast entry takes over
    // the empty collider's bounds and owner.
    slot->collider = Collider2D{};
    refreshCastInfo(handle.index);
    freeSlots_.push_back(handle.index);
    --liveCount_;
    return true;
}

void PhysicsScene2D::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        // Goes through remove so that each generation moves on and old handles go stale. The slots
        // themselves stay: after clearing slots 0, 1 and 2, the next add takes 2, the last one
        // freed.
        if (slots_[i].alive) remove({i, slots_[i].generation});
    }
}

PhysicsScene2D::Slot* PhysicsScene2D::live(ColliderHandle handle) {
    // An unset handle carries kNoIndex and is turned away here. For the rest, both tests below
    // count: after slot 5 is removed at generation 0 it stands at 1, so {5, 0} fails on generation
    // and {5, 1} fails on alive until the slot is reused.
    if (handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    return slot.alive && slot.generation == handle.generation ? &slot : nullptr;
}

const PhysicsScene2D::Slot* PhysicsScene2D::live(ColliderHandle handle) const {
    // The cast is sound because the other overload changes nothing, and its result goes back to
    // const on return.
    return const_cast<PhysicsScene2D*>(this)->live(handle);
}

const Collider2D* PhysicsScene2D::find(ColliderHandle handle) const {
    const Slot* slot = live(handle);
    return slot ? &slot->collider : nullptr;
}

int PhysicsScene2D::layer(ColliderHandle handle) const {
    const Collider2D* c = find(handle);
    // -1 lies outside the valid layers, so it cannot be mistaken for one.
    return c ? c->layer() : -1;
}

bool PhysicsScene2D::isEnabled(ColliderHandle handle) const {
    const Collider2D* c = find(handle);
    return c && c->enabled();
}

bool PhysicsScene2D::setPlacement(ColliderHandle handle, Vector2 position, float rotation, Vector2 scale) {
    Slot* slot = live(handle);
    if (!slot) return false;
    if (!finite(position) || !std::isfinite(rotation) || !finite(scale)) {
        Log::error("PhysicsScene2D: collider placement is not finite");
        return false;
    }
    // An unchanged placement skips the refresh and the grid update but still returns true; false
    // means a stale handle or values that are not finite.
    if (slot->collider.setPlacement(position, rotation, scale)) {
        refreshCastInfo(handle.index);
        // The plain-box flag is passed again because a turn or a mirroring scale can change it.
        grid_.update(handle.index, slot->collider.bounds(), slot->collider.isPlainBox());
    }
    return true;
}

bool PhysicsScene2D::setPosition(ColliderHandle handle, Vector2 position) {
    const Collider2D* c = find(handle);
    // Goes through setPlacement to share its finite check and its updates of the cast entry and
    // grid.
    return c && setPlacement(handle, position, c->rotation(), c->scale());
}

bool PhysicsScene2D::setBox(ColliderHandle handle, Vector2 size, Vector2 offset) {
    Slot* slot = live(handle);
    if (!slot) return false;
    if (slot->collider.shape() != ColliderShape2D::Box) {
        Log::error("PhysicsScene2D: setBox on a collider that is not a box");
        return false;
    }
    // The offset is checked here because checkDesc runs only when a collider is created.
    if (!finite(size) || size.x < 0.0f || size.y < 0.0f || !finite(offset)) {
        Log::error("PhysicsScene2D: box size must be finite and not negative");
        return false;
    }
    slot->collider.setBox(size, offset);
    refreshCastInfo(handle.index);
    grid_.update(handle.index, slot->collider.bounds(), slot->collider.isPlainBox());
    return true;
}

bool PhysicsScene2D::setOffset(ColliderHandle handle, Vector2 offset) {
    Slot* slot = live(handle);
    if (!slot) return false;
    if (!finite(offset)) {
        Log::error("PhysicsScene2D: collider offset is not finite");
        return false;
    }
    // Rebuilds even when the offset is the same, unlike setPlacement.
    slot->collider.setOffset(offset);
    refreshCastInfo(handle.index);
    grid_.update(handle.index, slot->collider.bounds(), slot->collider.isPlainBox());
    return true;
}

bool PhysicsScene2D::setLayer(ColliderHandle handle, int layer) {
    Slot* slot = live(handle);
    if (!slot) return false;
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("PhysicsScene2D: collider layer " + std::to_string(layer) + " is outside 0..31, unchanged");
        return false;
    }
    slot->collider.setLayer(layer);
    // A layer moves no geometry, so no grid_.update is needed; the refresh itself hands the grid
    // the new bit.
    refreshCastInfo(handle.index);
    return true;
}

bool PhysicsScene2D::setEnabled(ColliderHandle handle, bool enabled) {
    Slot* slot = live(handle);
    if (!slot) return false;
    slot->collider.setEnabled(enabled);
    // A disabled collider stays in the grid with layer bit 0, so enabling it again needs no new
    // insert.
    refreshCastInfo(handle.index);
    return true;
}

bool PhysicsScene2D::setOwner(ColliderHandle handle, std::uintptr_t owner) {
    Slot* slot = live(handle);
    if (!slot) return false;
    slot->collider.setOwner(owner);
    refreshCastInfo(handle.index);
    return true;
}

void PhysicsScene2D::resetVisitMarks() {
    // With every entry at 0 and the scene's own mark at 1, no collider starts out marked as
    // visited.
    for (CastInfo& info : castInfo_) info.visitMark = 0;
    visitMark_ = 1;
}

void PhysicsScene2D::refreshCastInfo(std::uint32_t index) {
    const Slot& slot = slots_[index];
    CastInfo& info = castInfo_[index];
    info.bounds = slot.collider.bounds();
    const bool wanted = slot.alive && slot.collider.enabled();
    // Layer 5 gives 32. The shift is unsigned so that layer 31 reaches the top bit without
    // touching a sign. 0 shares no bit with any mask, which is how removed and disabled colliders
    // drop out.
    info.layerBit = wanted ? 1u << static_cast<unsigned>(slot.collider.layer()) : 0u;
    info.generation = slot.generation;
    info.serial = slot.serial;
    info.owner = slot.collider.owner();
    grid_.setLayerBit(index, info.layerBit);
}

int PhysicsScene2D::circleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               std::int32_t layerMask, std::span<CastHit2D> hits) {
    return circleCast(origin, radius, direction, distance, layerMask, hits, CastOptions{});
}

// Flattened: the whole cast in one function, its walk, visits and line tests inlined.
[[gnu::flatten]] int PhysicsScene2D::circleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                std::int32_t layerMask, std::span<CastHit2D> hits,
                                                const CastOptions& options) {
    // options.ahead counts only together with untilFirst; without that the reach is Whole whatever
    // ahead says.
    const CastReach reach = !options.untilFirst ? CastReach::Whole
                            : options.ahead     ? CastReach::FirstAhead
                                                : CastReach::First;
    // Without a filter, a lambda that accepts every value stands in, so an unset accept is not
    // handed on to castInto.
    if (!options.accept) {
        return castInto(origin, radius, direction, distance, layerMask, hits, reach, options.passing,
                        [](std::uintptr_t) { return true; });
    }
    return castInto(origin, radius, direction, distance, layerMask, hits, reach, options.passing, options.accept);
}

void PhysicsScene2D::logBadCast() { Log::error("PhysicsScene2D: circle cast with bad arguments"); }

}  // namespace engine
