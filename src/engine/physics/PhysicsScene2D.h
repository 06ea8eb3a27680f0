#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/CastHit2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderDesc2D.h"
#include "engine/physics/ColliderHandle.h"

namespace engine {

// The colliders of one play area and the circle casts against them.
//
// Colliders do not follow their objects by themselves: the object that owns one moves it
// with setPlacement when it moves. Everything is single precision, allocation-free per
// cast and deterministic; main thread only (a cast updates the scene's visit marks).
class PhysicsScene2D {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kMaxPolygonPoints = Collider2D::kMaxPolygonPoints;

    // Without a grid every collider is tested by every cast.
    PhysicsScene2D() = default;
    // Colliders wholly inside gridArea are sorted into square cells of cellSize; others are
    // tested by every cast.
    PhysicsScene2D(const Rect& gridArea, float cellSize);

    // Bad shapes or placements are logged and give an unset handle; a bad layer is logged
    // and replaced by layer 0. Polygons are convex with 3 to 8 points in either winding; a
    // polygon that is not convex is logged and replaced by its convex hull.
    ColliderHandle addBox(Vector2 size, const ColliderDesc2D& desc = {});
    ColliderHandle addPolygon(std::span<const Vector2> points, const ColliderDesc2D& desc = {});
    ColliderHandle addEdgeChain(std::span<const Vector2> points, const ColliderDesc2D& desc = {});
    bool remove(ColliderHandle handle);
    void clear();

    bool contains(ColliderHandle handle) const { return find(handle) != nullptr; }
    int colliderCount() const { return liveCount_; }
    // The live collider, or nullptr for a removed one or an unset handle.
    const Collider2D* find(ColliderHandle handle) const;
    int layer(ColliderHandle handle) const;               // -1 when gone
    bool isEnabled(ColliderHandle handle) const;          // false when gone
    std::uintptr_t owner(ColliderHandle handle) const;    // 0 when gone; inline below

    // Changes to a removed collider are ignored and return false; bad values are logged.
    bool setPlacement(ColliderHandle handle, Vector2 position, float rotation,
                      Vector2 scale = Vector2::one());
    bool setPosition(ColliderHandle handle, Vector2 position);
    bool setBox(ColliderHandle handle, Vector2 size, Vector2 offset);
    bool setOffset(ColliderHandle handle, Vector2 offset);
    bool setLayer(ColliderHandle handle, int layer);
    bool setEnabled(ColliderHandle handle, bool enabled);
    bool setOwner(ColliderHandle handle, std::uintptr_t owner);

    // Sweeps a circle from origin along direction (normalised here) for distance and fills
    // hits with the enabled colliders on layerMask's layers that it meets, at most one hit
    // per collider (its earliest), nearest first, equal distances in the order the colliders
    // were added; only the hits.size() nearest are kept. Returns the number of hits.
    // Contact rules (start overlap, touching, grazing) are those of CircleSweep. A zero
    // direction reports only colliders the circle overlaps where it stands.
    int circleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                   std::int32_t layerMask, std::span<CastHit2D> hits);

    struct CastOptions {
        // When set, hits on colliders whose owner it refuses are left out (as if absent).
        bool (*accept)(std::uintptr_t owner) = nullptr;
        // When set, the cast may end as soon as the nearest hit of a collider other than
        // `passing` is known: the hits come out as above up to that one and every hit within
        // BroadphaseGrid::kWalkMargin beyond it; farther hits may be missing.
        bool untilFirst = false;
        ColliderHandle passing;
        // With untilFirst: a hit at distance 0 (a collider the circle starts in) does not
        // decide either, so every such hit that fits comes out, then the first one ahead.
        bool ahead = false;
    };
    // How far a cast looks: for every hit the buffer can hold, or until the first hit that
    // decides (CastOptions::untilFirst, with or without CastOptions::ahead).
    enum class CastReach : std::uint8_t { Whole, First, FirstAhead };
    int circleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                   std::int32_t layerMask, std::span<CastHit2D> hits, const CastOptions& options);

    // The same cast into any hit record for which setCastHitCollider(hit, handle, owner) is
    // found (CastHit2D.h has CastHit2D's), with `accept(owner)` choosing the hits that count
    // and `reach` / `passing` as CastOptions set them. Defined in PhysicsScene2DCast.h, so
    // that a caller's record and filter are inlined into the cast.
    template <class Hit, class Accept>
    [[gnu::always_inline]] inline int castInto(Vector2 origin, float radius, Vector2 direction, float distance, std::int32_t layerMask,
                 std::span<Hit> hits, CastReach reach, ColliderHandle passing, Accept accept);

private:
    struct Slot {
        Collider2D collider;
        std::uint32_t generation = 0;
        bool alive = false;
        std::uint64_t serial = 0;   // registration order
    };
    // What a cast reads of a collider apart from its shape, one small record per slot: bounds
    // and layer for the colliders off the grid's cells, the visit mark, and for one it meets
    // its handle, order and owner, so that a hit does not reach into the slot.
    struct CastInfo {
        Bounds2D bounds;
        std::uint32_t layerBit = 0;  // 1 << layer while alive and enabled, otherwise 0
        std::uint32_t visitMark = 0;
        std::uint32_t generation = 0;
        std::uint64_t serial = 0;
        std::uintptr_t owner = 0;
    };
    template <class Hit, class Accept>
    class CastVisitor;

    Slot* live(ColliderHandle handle);
    const Slot* live(ColliderHandle handle) const;
    ColliderHandle add(Collider2D& prepared);
    bool checkDesc(const ColliderDesc2D& desc, int& layer) const;
    // Inline: every cast takes one.
    std::uint32_t nextVisitMark() {
        if (++visitMark_ == 0) resetVisitMarks();
        return visitMark_;
    }
    void resetVisitMarks();
    static void logBadCast();
    // Copies a slot's bounds, layer and state into its cast record after any change to them.
    void refreshCastInfo(std::uint32_t index);

    std::vector<Slot> slots_;
    std::vector<CastInfo> castInfo_;  // parallel to slots_
    std::vector<std::uint32_t> freeSlots_;
    BroadphaseGrid grid_;
    std::uint64_t nextSerial_ = 0;
    std::uint32_t visitMark_ = 0;
    int liveCount_ = 0;
    // Scratch of one cast (the colliders outside the grid it may meet), kept for reuse.
    struct PendingCandidate {
        float entry;  // where the cast's line reaches the collider's grown bounds
        std::uint32_t index;
    };
    std::vector<PendingCandidate> pendingOverflow_;
    std::vector<std::uint64_t> castSerials_;  // the registration order of each kept hit
    std::size_t castSerialsRoom_ = 0;         // castSerials_.size(), read by every cast
    // Grown once, to the largest buffer.
    void growCastSerials(std::size_t size) {
        castSerials_.resize(size);
        castSerialsRoom_ = size;
    }
};

// Inline: every hit a cast returns is mapped to its owner. The cast record holds the owner
// and the generation of a live slot (a removed slot's record has moved on), so the slot
// itself is not read.
inline std::uintptr_t PhysicsScene2D::owner(ColliderHandle handle) const {
    if (handle.index >= castInfo_.size()) return 0;
    const CastInfo& info = castInfo_[handle.index];
    return info.generation == handle.generation ? info.owner : 0;
}

}  // namespace engine
