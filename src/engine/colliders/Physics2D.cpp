#include "engine/colliders/Physics2D.h"

#include "engine/Engine.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/colliders/PhysicsWorld2D.h"

namespace engine {

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::int32_t layerMask, std::span<CircleCastHit2D> results) {
    PhysicsWorld2D& world = PhysicsWorld2D::of(Engine::get());
    // One extra slot per result would still miss hits hidden behind destroying colliders
    // only when more than the buffer's worth of them lie ahead; casts here are short lists.
    std::vector<CastHit2D>& raw = world.castBuffer(results.size() * 2);
    const int n = world.scene().circleCast(origin, radius, direction, distance, layerMask,
                                           std::span<CastHit2D>(raw.data(), results.size() * 2));
    int out = 0;
    for (int i = 0; i < n && out < static_cast<int>(results.size()); ++i) {
        Collider2DComponent* c = world.colliderOf(raw[i].collider);
        if (!c || c->isDestroying() || c->gameObject().isDestroying()) continue;
        results[out++] = {c, raw[i].centroid, raw[i].point, raw[i].normal, raw[i].distance};
    }
    return out;
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::of(Engine::get()).syncAll(); }

void Physics2D::UseGrid(const Rect& area, float cellSize) {
    PhysicsWorld2D::of(Engine::get()).useGrid(area, cellSize);
}

PhysicsScene2D& Physics2D::Scene() { return PhysicsWorld2D::of(Engine::get()).scene(); }

}  // namespace engine
