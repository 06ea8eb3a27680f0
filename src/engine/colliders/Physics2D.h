#pragma once

#include <cstdint>
#include <span>

#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/colliders/CircleCastHit2D.h"

namespace engine {

class Collider2DComponent;
class PhysicsScene2D;

// Collision queries against the colliders of the current engine.
class Physics2D {
public:
    // Circle cast against enabled colliders on layerMask's layers, nearest first, at most
    // results.size() hits; colliders whose object is being destroyed are left out.
    static int CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::int32_t layerMask, std::span<CircleCastHit2D> results);
    // The same hits up to the nearest one on a collider other than `passing` and every hit
    // up to 0.001 beyond it; farther hits may be missing. A cast that only needs its next
    // contact ends there instead of walking on.
    static int CircleCastUntilFirst(Vector2 origin, float radius, Vector2 direction, float distance,
                                    std::int32_t layerMask, std::span<CircleCastHit2D> results,
                                    const Collider2DComponent* passing);
    // The same hits up to the nearest one the circle moves into (distance above 0) and every
    // hit up to 0.001 beyond it: the colliders it starts in (as many as fit), then that one.
    // A cast out of an overlap needs no more.
    static int CircleCastUntilFirstAhead(Vector2 origin, float radius, Vector2 direction, float distance,
                                         std::int32_t layerMask, std::span<CircleCastHit2D> results);
    // Pushes every collider's placement to the physics scene now.
    static void SyncTransforms();
    static void UseGrid(const Rect& area, float cellSize);
    static PhysicsScene2D& Scene();
};

}  // namespace engine
