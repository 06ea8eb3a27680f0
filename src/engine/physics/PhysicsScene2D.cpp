#include "engine/physics/PhysicsScene2D.h"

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
    if (area2 == 0.0f) return false;
    const float side = area2 > 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Vector2 a = points[i];
        Vector2 e = points[(i + 1) % n] - a;
        for (std::size_t j = 0; j < n; ++j) {
            Vector2 f = points[j] - a;
            // Rounding allowance for points that lie on an edge's line.
            float allowance = 1e-6f * e.magnitude() * f.magnitude();
            if (side * Vector2::cross(e, f) < -allowance) return false;
        }
    }
    return true;
}

// Counter-clockwise convex hull (monotone chain) without collinear points; returns its size.
int convexHull(std::span<const Vector2> points, std::array<Vector2, 2 * PhysicsScene2D::kMaxPolygonPoints>& hull) {
    std::array<Vector2, PhysicsScene2D::kMaxPolygonPoints> sorted{};
    const int n = std::min(static_cast<int>(points.size()), PhysicsScene2D::kMaxPolygonPoints);
    std::copy(points.begin(), points.begin() + n, sorted.begin());
    // Insertion sort: at most eight points.
    for (int i = 1; i < n; ++i) {
        for (int j = i; j > 0; --j) {
            Vector2 a = sorted[j - 1], b = sorted[j];
            if (!(b.x < a.x || (b.x == a.x && b.y < a.y))) break;
            std::swap(sorted[j - 1], sorted[j]);
        }
    }
    int k = 0;
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && Vector2::cross(hull[k - 1] - hull[k - 2], sorted[i] - hull[k - 2]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && Vector2::cross(hull[k - 1] - hull[k - 2], sorted[i] - hull[k - 2]) <= 0.0f) --k;
        hull[k++] = sorted[i];
    }
    return std::max(k - 1, 0);
}

}  // namespace

// Gathers the hits of one cast into the caller's buffer, kept sorted. The buffer ends up
// with the nearest hits whatever order the colliders are visited in, so a collider that
// cannot beat the farthest kept hit is not swept at all.
class PhysicsScene2D::CastVisitor {
public:
    CastVisitor(PhysicsScene2D& scene, const SweepInput& in, Vector2 inverse, std::int32_t mask,
                std::span<CastHit2D> hits, const CastOptions& options)
        : scene_(scene),
          in_(in),
          line_(in, inverse),
          mask_(static_cast<std::uint32_t>(mask)),
          hits_(hits),
          mark_(scene.nextVisitMark()),
          options_(options) {
        pending_.clear();
    }

    // A collider listed in a cell of the grid.
    void visit(const BroadphaseGrid::Listing& listing) {
        if ((listing.layerBit & mask_) == 0) return;
        if (listing.shared() && !firstVisit(listing.id())) return;
        consider(listing.id(), line_.entry(listing.bounds), listing.box() ? &listing.bounds : nullptr);
    }
    // A collider of a scene without a grid.
    void visitIndex(std::uint32_t index) {
        const CastInfo& info = scene_.castInfo_[index];
        if (!wanted(info)) return;
        consider(index, line_.entry(info.bounds));
    }

    // The colliders outside the grid are met in the order the line reaches them, so that a
    // near hit in the grid spares the sweeps of walls farther on.
    void queueOverflow(std::span<const std::uint32_t> indices) {
        for (std::uint32_t index : indices) {
            const CastInfo& info = scene_.castInfo_[index];
            if (!wanted(info)) continue;
            const float entry = line_.entry(info.bounds);
            if (entry == std::numeric_limits<float>::infinity()) continue;
            auto at = pending_.end();
            while (at != pending_.begin() && (at - 1)->entry > entry) --at;
            pending_.insert(at, {entry, index});
        }
        rewait();
    }
    // The colliders partly inside the grid. While the centre line runs inside the grid's area
    // (for `inside`) they can be met only in their cells, so they wait as one group until the
    // line gets that far; a line that starts outside meets them as it meets the overflow.
    void queueStraddling(std::span<const std::uint32_t> indices, float inside) {
        if (inside > 0.0f) {
            straddling_ = indices;
            straddlingFrom_ = inside;
            rewait();
        } else {
            queueOverflow(indices);
        }
    }
    // After the walk: sweeps what is still queued and may count.
    void finish() {
        if (nextPending_ >= pending_.size() && (straddling_.empty() || cannotCount(straddlingFrom_))) return;
        visitOverflowUpTo(std::numeric_limits<float>::infinity());
    }
    // Sweeps the queued colliders the line may meet before `distance`.
    void visitOverflowUpTo(float distance) {
        while (nextPending_ < pending_.size() && pending_[nextPending_].entry <= distance) {
            const Pending& p = pending_[nextPending_++];
            if (firstVisit(p.index)) consider(p.index, p.entry);
        }
        if (!straddling_.empty() && straddlingFrom_ <= distance) {
            const std::span<const std::uint32_t> group = straddling_;
            straddling_ = {};
            // None of the group that its cells have not shown can be met before the line
            // leaves the grid.
            if (!cannotCount(straddlingFrom_)) {
                for (std::uint32_t index : group) {
                    const CastInfo& info = scene_.castInfo_[index];
                    if (!wanted(info) || !firstVisit(index)) continue;
                    consider(index, line_.entry(info.bounds));
                }
            }
        }
        rewait();
    }

    // Once the buffer is full and its farthest hit is nearer than anything left unvisited
    // can be, the rest of the walk cannot change the answer.
    bool canStop(float reachable) {
        if (waitingFrom_ <= reachable) visitOverflowUpTo(reachable);
        return stopBelow_ < reachable;
    }

    int count() const { return count_; }
    Vector2 inverse() const { return line_.inverse(); }

private:
    using Pending = PendingCandidate;

    bool wanted(const CastInfo& info) const { return (info.layerBit & mask_) != 0; }

    // False when the collider was met earlier in this cast; marks it met.
    bool firstVisit(std::uint32_t index) {
        CastInfo& info = scene_.castInfo_[index];
        if (info.visitMark == mark_) return false;
        info.visitMark = mark_;
        return true;
    }

    // A contact no nearer than `entry` could not be kept (or need not be).
    bool cannotCount(float entry) const { return entry > cutoff_; }

    // The least distance at which a queued collider may be met.
    void rewait() {
        const float pending = nextPending_ < pending_.size() ? pending_[nextPending_].entry
                                                              : std::numeric_limits<float>::infinity();
        waitingFrom_ = straddling_.empty() ? pending : std::min(pending, straddlingFrom_);
    }
    // After a hit: the farthest kept hit once the buffer is full, and the decided distance,
    // give what a later candidate must come within and where the walk may stop.
    void retune() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const bool full = count_ == static_cast<int>(hits_.size());
        const float farthest = full ? hits_[count_ - 1].distance : inf;
        const float decided = decided_ + BroadphaseGrid::kWalkMargin;
        cutoff_ = std::min(farthest, decided);
        stopBelow_ = std::min(decided, full ? farthest + BroadphaseGrid::kWalkMargin : inf);
    }

    // `entry` is where the line reaches the collider's grown bounds: no contact comes sooner.
    // A plain box is swept from the corners its listing carries, without its stored shape.
    void consider(std::uint32_t index, float entry, const Bounds2D* box = nullptr) {
        if (entry == std::numeric_limits<float>::infinity()) return;
        if (cannotCount(entry)) return;
        SweepContact contact;
        if (box ? !CircleSweep::sweepBox(*box, in_, contact) : !scene_.slots_[index].collider.sweep(in_, contact))
            return;
        const CastInfo& info = scene_.castInfo_[index];
        if (options_.accept && !options_.accept(info.owner)) return;
        offer(index, info, contact);
        if (options_.untilFirst && contact.distance < decided_ &&
            !(index == options_.passing.index && info.generation == options_.passing.generation))
            decided_ = contact.distance;
        retune();
    }

    bool before(float distance, std::uint64_t serial, const CastHit2D& other) const {
        if (distance != other.distance) return distance < other.distance;
        return serial < scene_.castInfo_[other.collider.index].serial;
    }

    void offer(std::uint32_t index, const CastInfo& info, const SweepContact& contact) {
        const int cap = static_cast<int>(hits_.size());
        int pos = count_;
        while (pos > 0 && before(contact.distance, info.serial, hits_[pos - 1])) --pos;
        if (pos >= cap) return;
        int last = std::min(count_, cap - 1);
        for (int i = last; i > pos; --i) hits_[i] = hits_[i - 1];
        // Field by field, which the store queue forwards better than a whole hit built apart.
        CastHit2D& hit = hits_[pos];
        hit.collider = ColliderHandle{index, info.generation};
        hit.centroid = in_.origin + in_.direction * contact.distance;
        hit.point = contact.point;
        hit.normal = contact.normal;
        hit.distance = contact.distance;
        hit.owner = info.owner;
        count_ = std::min(count_ + 1, cap);
    }

    PhysicsScene2D& scene_;
    const SweepInput& in_;
    CircleSweep::Line line_;
    std::uint32_t mask_;
    std::span<CastHit2D> hits_;
    std::uint32_t mark_;
    int count_ = 0;
    std::vector<Pending>& pending_ = scene_.pendingOverflow_;
    std::size_t nextPending_ = 0;
    std::span<const std::uint32_t> straddling_;
    float straddlingFrom_ = 0.0f;
    const CastOptions& options_;
    // Distance of the nearest hit that decides an until-first cast; infinity until then.
    float decided_ = std::numeric_limits<float>::infinity();
    // What retune and rewait keep: a candidate whose entry lies beyond cutoff_ cannot count;
    // the walk may stop once nothing unvisited can come nearer than stopBelow_; the queued
    // colliders wait from waitingFrom_ on.
    float cutoff_ = std::numeric_limits<float>::infinity();
    float stopBelow_ = std::numeric_limits<float>::infinity();
    float waitingFrom_ = std::numeric_limits<float>::infinity();
};

PhysicsScene2D::PhysicsScene2D(const Rect& gridArea, float cellSize) {
    grid_.configure(gridArea, cellSize);
}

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
    if (!finite(size) || size.x < 0.0f || size.y < 0.0f) {
        Log::error("PhysicsScene2D: box size must be finite and not negative");
        return {};
    }
    Collider2D c;
    c.setDesc(desc);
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
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.collider = std::move(prepared);
    slot.alive = true;
    slot.serial = nextSerial_++;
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
    slot->collider = Collider2D{};
    refreshCastInfo(handle.index);
    freeSlots_.push_back(handle.index);
    --liveCount_;
    return true;
}

void PhysicsScene2D::clear() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].alive) remove({i, slots_[i].generation});
    }
}

PhysicsScene2D::Slot* PhysicsScene2D::live(ColliderHandle handle) {
    if (handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    return slot.alive && slot.generation == handle.generation ? &slot : nullptr;
}

const PhysicsScene2D::Slot* PhysicsScene2D::live(ColliderHandle handle) const {
    return const_cast<PhysicsScene2D*>(this)->live(handle);
}

const Collider2D* PhysicsScene2D::find(ColliderHandle handle) const {
    const Slot* slot = live(handle);
    return slot ? &slot->collider : nullptr;
}

int PhysicsScene2D::layer(ColliderHandle handle) const {
    const Collider2D* c = find(handle);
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
    if (slot->collider.setPlacement(position, rotation, scale)) {
        refreshCastInfo(handle.index);
        grid_.update(handle.index, slot->collider.bounds(), slot->collider.isPlainBox());
    }
    return true;
}

bool PhysicsScene2D::setPosition(ColliderHandle handle, Vector2 position) {
    const Collider2D* c = find(handle);
    return c && setPlacement(handle, position, c->rotation(), c->scale());
}

bool PhysicsScene2D::setBox(ColliderHandle handle, Vector2 size, Vector2 offset) {
    Slot* slot = live(handle);
    if (!slot) return false;
    if (slot->collider.shape() != ColliderShape2D::Box) {
        Log::error("PhysicsScene2D: setBox on a collider that is not a box");
        return false;
    }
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
    refreshCastInfo(handle.index);
    return true;
}

bool PhysicsScene2D::setEnabled(ColliderHandle handle, bool enabled) {
    Slot* slot = live(handle);
    if (!slot) return false;
    slot->collider.setEnabled(enabled);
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

std::uint32_t PhysicsScene2D::nextVisitMark() {
    if (++visitMark_ == 0) {
        for (CastInfo& info : castInfo_) info.visitMark = 0;
        visitMark_ = 1;
    }
    return visitMark_;
}

void PhysicsScene2D::refreshCastInfo(std::uint32_t index) {
    const Slot& slot = slots_[index];
    CastInfo& info = castInfo_[index];
    info.bounds = slot.collider.bounds();
    const bool wanted = slot.alive && slot.collider.enabled();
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

int PhysicsScene2D::circleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                               std::int32_t layerMask, std::span<CastHit2D> hits, const CastOptions& options) {
    // A finite value less itself is 0; an infinity or NaN gives NaN, which the sum keeps.
    const float probe = (origin.x - origin.x) + (origin.y - origin.y) + (direction.x - direction.x) +
                        (direction.y - direction.y) + (radius - radius);
    if (!(probe == 0.0f) || !(radius >= 0.0f) || !(distance >= 0.0f)) {
        Log::error("PhysicsScene2D: circle cast with bad arguments");
        return 0;
    }
    if (hits.empty()) return 0;
    // The unit direction as Vector2::normalized gives it, and 1 / the unit direction from the
    // length rather than from the unit vector, so that it need not wait for that division.
    const float length = direction.magnitude();
    const Vector2 unit = length > 1e-5f ? Vector2{direction.x / length, direction.y / length} : Vector2::zero();
    SweepInput in{origin, unit, radius, distance};
    const Vector2 inverse{length / direction.x, length / direction.y};
    CastVisitor visitor(*this, in, inverse, layerMask, hits, options);
    if (!grid_.hasCells()) {
        // Every collider is outside a grid: no walk to interleave them with.
        for (std::uint32_t index : grid_.overflow()) visitor.visitIndex(index);
        return visitor.count();
    }
    if (!grid_.overflow().empty()) visitor.queueOverflow(grid_.overflow());
    bool whole = false;
    const float inside = grid_.insideFor(in, visitor.inverse(), whole);
    // A straddling collider is listed in every cell its bounds share with the grid's area;
    // a point of it within reach of a centre inside the area, clamped into the area, comes
    // no farther from that centre and lies in one of those cells. So while the centre stays
    // inside, the walk meets the collider in its cells before it can stop past a contact.
    // A cast that keeps its nearest hits whatever order they come in need not sweep the group
    // when its line ends inside; an until-first cast keeps it, for the extra hits it keeps
    // depend on the order.
    if (!whole || options.untilFirst) visitor.queueStraddling(grid_.straddling(), inside);
    grid_.walk(in, visitor.inverse(), visitor);
    visitor.finish();
    return visitor.count();
}

}  // namespace engine
