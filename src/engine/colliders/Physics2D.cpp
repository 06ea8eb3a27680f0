#include "engine/colliders/Physics2D.h"

#include "engine/Engine.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/colliders/PhysicsWorld2D.h"

namespace engine {

namespace {

// Colliders of objects being destroyed stay in the scene until the end of the frame; queries
// leave them out.
bool standing(std::uintptr_t owner) {
    const auto* c = reinterpret_cast<const Collider2DComponent*>(owner);
    return c && !c->isDestroying() && !c->gameObject().isDestroying();
}

int castWith(Vector2 origin, float radius, Vector2 direction, float distance, std::int32_t layerMask,
             std::span<CircleCastHit2D> results, const PhysicsScene2D::CastOptions& options) {
    PhysicsWorld2D& world = PhysicsWorld2D::of(Engine::get());
    std::vector<CastHit2D>& raw = world.castBuffer(results.size());
    const int n = world.scene().circleCast(origin, radius, direction, distance, layerMask,
                                           std::span<CastHit2D>(raw.data(), results.size()), options);
    for (int i = 0; i < n; ++i) {
        const CastHit2D& h = raw[static_cast<std::size_t>(i)];
        // Field by field: a whole hit built first and then copied is read back before its
        // pieces have left the store queue, which stalls.
        CircleCastHit2D& out = results[static_cast<std::size_t>(i)];
        out.collider = reinterpret_cast<Collider2DComponent*>(h.owner);
        out.centroid = h.centroid;
        out.point = h.point;
        out.normal = h.normal;
        out.distance = h.distance;
    }
    return n;
}

}  // namespace

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::int32_t layerMask, std::span<CircleCastHit2D> results) {
    PhysicsScene2D::CastOptions options;
    options.accept = standing;
    return castWith(origin, radius, direction, distance, layerMask, results, options);
}

int Physics2D::CircleCastUntilFirst(Vector2 origin, float radius, Vector2 direction, float distance,
                                    std::int32_t layerMask, std::span<CircleCastHit2D> results,
                                    const Collider2DComponent* passing) {
    PhysicsScene2D::CastOptions options;
    options.accept = standing;
    options.untilFirst = true;
    if (passing) options.passing = passing->handle();
    return castWith(origin, radius, direction, distance, layerMask, results, options);
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::of(Engine::get()).syncAll(); }

void Physics2D::UseGrid(const Rect& area, float cellSize) {
    PhysicsWorld2D::of(Engine::get()).useGrid(area, cellSize);
}

PhysicsScene2D& Physics2D::Scene() { return PhysicsWorld2D::of(Engine::get()).scene(); }

}  // namespace engine
