#pragma once

// The circle cast itself, as a template over the hit record it fills and the owner filter
// it asks, so that a caller with its own record and filter (the collider layer's queries)
// gets them inlined: no copy of every hit into a second record, no call per hit.

#include <algorithm>
#include <limits>
#include <type_traits>

#include <emmintrin.h>

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

// Gathers the hits of one cast into the caller's buffer, kept sorted. The buffer ends up
// with the nearest hits whatever order the colliders are visited in, so a collider that
// cannot beat the farthest kept hit is not swept at all.
template <class Hit, class Accept>
class PhysicsScene2D::CastVisitor {
public:
    CastVisitor(PhysicsScene2D& scene, const SweepInput& in, Vector2 inverse, std::int32_t mask, std::span<Hit> hits,
                CastReach reach, ColliderHandle passing, Accept& accept)
        : scene_(scene),
          in_(in),
          line_(in, inverse),
          mask_(static_cast<std::uint32_t>(mask)),
          hits_(hits.data()),
          cap_(static_cast<int>(hits.size())),
          serials_(scene.castSerials_.data()),
          infos_(scene.castInfo_.data()),
          mark_(scene.nextVisitMark()),
          decidesAbove_(reach == CastReach::Whole       ? std::numeric_limits<float>::infinity()
                        : reach == CastReach::FirstAhead ? 0.0f
                                                         : -1.0f),
          passing_(passing),
          accept_(accept) {}

    // A collider listed in a cell of the grid.
    [[gnu::always_inline]] void visit(const BroadphaseGrid::Listing& listing) {
        if ((listing.layerBit & mask_) == 0) return;
        if (listing.shared() && !firstVisit(listing.id())) return;
        consider(listing.id(), line_.entry(listing.bounds), listing.box() ? &listing.bounds : nullptr);
    }
    // A collider of a scene without a grid.
    void visitIndex(std::uint32_t index) {
        const CastInfo& info = infos_[index];
        if (!wanted(info)) return;
        consider(index, line_.entry(info.bounds), nullptr);
    }

    // The colliders outside the grid are met in the order the line reaches them, so that a
    // near hit in the grid spares the sweeps of walls farther on.
    void queueOverflow(std::span<const std::uint32_t> indices) {
        pending().resize(pendingEnd_);  // what an earlier cast left goes
        for (std::uint32_t index : indices) {
            const CastInfo& info = infos_[index];
            if (!wanted(info)) continue;
            const float entry = line_.entry(info.bounds);
            if (entry == std::numeric_limits<float>::infinity()) continue;
            // In after every one met no later: a few at most, so moved up one by one.
            std::size_t at = pending().size();
            pending().push_back({entry, index});
            for (; at > 0 && pending()[at - 1].entry > entry; --at) pending()[at] = pending()[at - 1];
            pending()[at] = {entry, index};
        }
        pendingEnd_ = pending().size();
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
        if (nextPending_ >= pendingEnd_ && (straddling_.empty() || cannotCount(straddlingFrom_))) return;
        visitOverflowUpTo(std::numeric_limits<float>::infinity());
    }
    // Sweeps the queued colliders the line may meet before `distance`.
    void visitOverflowUpTo(float distance) {
        while (nextPending_ < pendingEnd_ && pending()[nextPending_].entry <= distance) {
            const PendingCandidate& p = pending()[nextPending_++];
            if (firstVisit(p.index)) consider(p.index, p.entry, nullptr);
        }
        if (!straddling_.empty() && straddlingFrom_ <= distance) {
            const std::span<const std::uint32_t> group = straddling_;
            straddling_ = {};
            // None of the group that its cells have not shown can be met before the line
            // leaves the grid.
            if (!cannotCount(straddlingFrom_)) {
                for (std::uint32_t index : group) {
                    const CastInfo& info = infos_[index];
                    if (!wanted(info) || !firstVisit(index)) continue;
                    consider(index, line_.entry(info.bounds), nullptr);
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

    // The walk of a line that may start outside the grid or stand still on an axis: rare in
    // play, so kept out of the cast's own code.
    [[gnu::noinline]] void walkFromAnywhere(BroadphaseGrid& grid, CastReach reach) {
        bool whole = false;
        const float inside = grid.insideFor(in_, inverse(), whole);
        if (!whole || reach != CastReach::Whole) queueStraddling(grid.straddling(), inside);
        grid.walk(in_, inverse(), *this);
    }

private:
    bool wanted(const CastInfo& info) const { return (info.layerBit & mask_) != 0; }
    // The colliders outside the grid this cast may meet, in the scene's scratch.
    std::vector<PendingCandidate>& pending() { return scene_.pendingOverflow_; }

    // False when the collider was met earlier in this cast; marks it met.
    bool firstVisit(std::uint32_t index) {
        CastInfo& info = infos_[index];
        if (info.visitMark == mark_) return false;
        info.visitMark = mark_;
        return true;
    }

    // A contact no nearer than `entry` could not be kept (or need not be).
    bool cannotCount(float entry) const { return entry > cutoff_; }

    // The least distance at which a queued collider may be met.
    void rewait() {
        const float queued = nextPending_ < pendingEnd_ ? pending()[nextPending_].entry
                                                        : std::numeric_limits<float>::infinity();
        waitingFrom_ = straddling_.empty() ? queued : std::min(queued, straddlingFrom_);
    }
    // After a hit: the farthest kept hit once the buffer is full, and the decided distance,
    // give what a later candidate must come within and where the walk may stop.
    // Until the buffer is full its farthest hit counts as infinity, which leaves both at the
    // decided distance (never NaN: only a nearer distance replaces it).
    void retune() {
        const float decided = decided_ + BroadphaseGrid::kWalkMargin;
        if (count_ == cap_) [[unlikely]] {
            const float farthest = hits_[count_ - 1].distance;
            cutoff_ = std::min(farthest, decided);
            stopBelow_ = std::min(decided, farthest + BroadphaseGrid::kWalkMargin);
        } else {
            cutoff_ = decided;
            stopBelow_ = decided;
        }
        entryCutoff_ = std::min(cutoff_, std::numeric_limits<float>::max());
    }

    // `entry` is where the line reaches the collider's grown bounds: no contact comes sooner.
    // A plain box listed in a cell is swept from the corners its listing gives, without reading
    // its collider (which sweeps a plain box the same way from its bounds).
    void consider(std::uint32_t index, float entry, const Bounds2D* box) {
        // An infinite entry (the line stays clear) fails this too: entryCutoff_ is finite.
        if (entry > entryCutoff_) return;
        SweepContact contact;
        if (box ? !CircleSweep::sweepBox(*box, in_, contact) : !scene_.slots_[index].collider.sweep(in_, contact))
            return;
        const CastInfo& info = infos_[index];
        if (!accept_(info.owner)) return;
        offer(index, info, contact);
        // Until the buffer is full only a new decided distance moves the stop distances.
        if (contact.distance < decided_ && contact.distance > decidesAbove_ &&
            !(index == passing_.index && info.generation == passing_.generation)) {
            decided_ = contact.distance;
            retune();
        } else if (count_ == cap_) {
            retune();
        }
    }

    // A record that names its collider by handle finds the collider's registration order
    // through it; any other keeps that order beside the hits.
    static constexpr bool kNamesHandle = [] {
        if constexpr (requires { Hit::collider; }) return std::is_same_v<decltype(Hit::collider), ColliderHandle>;
        else return false;
    }();

    // Whether a hit at `distance` of the collider registered as `serial` goes before kept hit k.
    bool before(float distance, std::uint64_t serial, int k) const {
        const float other = hits_[k].distance;
        if (distance != other) return distance < other;
        if constexpr (kNamesHandle) return serial < infos_[hits_[k].collider.index].serial;
        else return serial < serials_[k];
    }

    void offer(std::uint32_t index, const CastInfo& info, const SweepContact& contact) {
        // The first hit of a cast, the usual one, goes first without a search.
        if (count_ == 0) {
            write(0, index, info, contact);
            count_ = 1;
            return;
        }
        int pos = count_;
        while (pos > 0 && before(contact.distance, info.serial, pos - 1)) --pos;
        if (pos >= cap_) return;
        const int last = std::min(count_, cap_ - 1);
        for (int i = last; i > pos; --i) {
            hits_[i] = hits_[i - 1];
            if constexpr (!kNamesHandle) serials_[i] = serials_[i - 1];
        }
        write(pos, index, info, contact);
        count_ = std::min(count_ + 1, cap_);
    }
    // Field by field, which the store queue forwards better than a whole hit built apart.
    [[gnu::always_inline]] void write(int pos, std::uint32_t index, const CastInfo& info, const SweepContact& contact) {
        Hit& hit = hits_[pos];
        setCastHitCollider(hit, ColliderHandle{index, info.generation}, info.owner);
        hit.centroid = in_.origin + in_.direction * contact.distance;
        hit.point = contact.point;
        hit.normal = contact.normal;
        hit.distance = contact.distance;
        if constexpr (!kNamesHandle) serials_[pos] = info.serial;
    }

    PhysicsScene2D& scene_;
    const SweepInput in_;
    CircleSweep::Line line_;
    std::uint32_t mask_;
    Hit* hits_;
    int cap_;
    std::uint64_t* serials_;  // the registration order of each kept hit's collider
    CastInfo* infos_;         // the scene's cast records, which no cast adds to
    std::uint32_t mark_;
    int count_ = 0;
    float decidesAbove_;  // a hit decides an until-first cast only beyond this; infinity when none does
    ColliderHandle passing_;
    [[no_unique_address]] Accept accept_;
    std::size_t pendingEnd_ = 0;  // this cast's part of pending(), which earlier casts may have left longer
    std::size_t nextPending_ = 0;
    std::span<const std::uint32_t> straddling_;
    float straddlingFrom_ = 0.0f;
    // Distance of the nearest hit that decides an until-first cast; infinity until then.
    float decided_ = std::numeric_limits<float>::infinity();
    // What retune and rewait keep: a candidate whose entry lies beyond cutoff_ cannot count;
    // the walk may stop once nothing unvisited can come nearer than stopBelow_; the queued
    // colliders wait from waitingFrom_ on.
    float cutoff_ = std::numeric_limits<float>::infinity();
    // cutoff_, or the largest float while cutoff_ is infinity: `entry > entryCutoff_` is
    // `entry == infinity || entry > cutoff_` in one test (NaN passes both).
    float entryCutoff_ = std::numeric_limits<float>::max();
    float stopBelow_ = std::numeric_limits<float>::infinity();
    float waitingFrom_ = std::numeric_limits<float>::infinity();
};

template <class Hit, class Accept>
int PhysicsScene2D::castInto(Vector2 origin, float radius, Vector2 direction, float distance, std::int32_t layerMask,
                             std::span<Hit> hits, CastReach reach, ColliderHandle passing, Accept accept) {
    // A float is an infinity or NaN when its exponent bits are all set: the origin and the
    // direction are tested as four lanes at once.
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    const __m128i bits = _mm_castps_si128(_mm_setr_ps(origin.x, origin.y, direction.x, direction.y));
    const int notFinite = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(bits, exponent), exponent)));
    if (notFinite != 0 || !(radius >= 0.0f && radius <= std::numeric_limits<float>::max()) || !(distance >= 0.0f)) {
        logBadCast();
        return 0;
    }
    if (hits.empty()) return 0;
    if (castSerialsRoom_ < hits.size()) growCastSerials(hits.size());
    // The unit direction as Vector2::normalized gives it, and 1 / the unit direction from the
    // length rather than from the unit vector, so that it need not wait for that division.
    const float length = direction.magnitude();
    const Vector2 unit = length > 1e-5f ? Vector2{direction.x / length, direction.y / length} : Vector2::zero();
    const SweepInput in{origin, unit, radius, distance};
    const Vector2 inverse{length / direction.x, length / direction.y};
    CastVisitor<Hit, Accept> visitor(*this, in, inverse, layerMask, hits, reach, passing, accept);
    if (!grid_.hasCells()) {
        // Every collider is outside a grid: no walk to interleave them with.
        for (std::uint32_t index : grid_.overflow()) visitor.visitIndex(index);
        return visitor.count();
    }
    if (!grid_.overflow().empty()) visitor.queueOverflow(grid_.overflow());
    // A straddling collider is listed in every cell its bounds share with the grid's area;
    // a point of it within reach of a centre inside the area, clamped into the area, comes
    // no farther from that centre and lies in one of those cells. So while the centre stays
    // inside, the walk meets the collider in its cells before it can stop past a contact.
    // A cast that keeps its nearest hits whatever order they come in need not sweep the group
    // when its line ends inside; an until-first cast keeps it, for the extra hits it keeps
    // depend on the order.
    BroadphaseGrid::InsideLine line;
    if (grid_.startsInside(in, visitor.inverse(), line)) [[likely]] {
        if (!line.whole || reach != CastReach::Whole) visitor.queueStraddling(grid_.straddling(), line.inside);
        grid_.walkFromInside(in, visitor.inverse(), line, visitor);
    } else {
        visitor.walkFromAnywhere(grid_, reach);
    }
    visitor.finish();
    return visitor.count();
}

}  // namespace engine
