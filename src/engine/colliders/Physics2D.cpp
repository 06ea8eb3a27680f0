#include "engine/colliders/Physics2D.h"

#include "engine/Engine.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/colliders/PhysicsWorld2D.h"

namespace engine {

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::int32_t layerMask, std::span<CircleCastHit2D> results) {
    PhysicsWorld2D& world = PhysicsWorld2D::of(Engine::get());
    const int want = static_cast<int>(results.size());
    // Colliders of objects being destroyed stay in the scene until the end of the frame and
    // are left out here. Casting for exactly the wanted count keeps the grid walk short; only
    // when a dropped hit left room for one further away is the cast repeated wider.
    std::size_t ask = results.size();
    while (true) {
        std::vector<CastHit2D>& raw = world.castBuffer(ask);
        const int n = world.scene().circleCast(origin, radius, direction, distance, layerMask,
                                               std::span<CastHit2D>(raw.data(), ask));
        int out = 0;
        for (int i = 0; i < n && out < want; ++i) {
            Collider2DComponent* c = world.colliderOf(raw[i].collider);
            if (!c || c->isDestroying() || c->gameObject().isDestroying()) continue;
            results[static_cast<std::size_t>(out++)] = {c, raw[i].centroid, raw[i].point, raw[i].normal,
                                                        raw[i].distance};
        }
        if (out == want || n < static_cast<int>(ask)) return out;
        ask *= 2;
    }
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::of(Engine::get()).syncAll(); }

void Physics2D::UseGrid(const Rect& area, float cellSize) {
    PhysicsWorld2D::of(Engine::get()).useGrid(area, cellSize);
}

PhysicsScene2D& Physics2D::Scene() { return PhysicsWorld2D::of(Engine::get()).scene(); }

}  // namespace engine
