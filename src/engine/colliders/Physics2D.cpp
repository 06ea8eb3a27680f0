/*
 * Forwards static query calls to the physics scene of the current engine, creating its world on
 * first use. The three casts differ only in how far they search and which collider may be passed;
 * all use the same filter on owners. Queries see placements as last synced, so code that moves an
 * object and casts in the same frame must call SyncTransforms first.
 */
#include "engine/colliders/Physics2D.h"

#include "engine/Engine.h"
#include "engine/colliders/Collider2DComponent.h"
#include "engine/colliders/PhysicsWorld2D.h"
#include "engine/physics/PhysicsScene2DCast.h"

namespace engine {

namespace {

// Colliders of objects being destroyed stay in the scene until the end of the frame; queries
// leave them out.
struct Standing {
    bool operator()(std::uintptr_t owner) const {
        const auto* c = reinterpret_cast<const Collider2DComponent*>(owner);
        // Needed because marking an object for destruction does not itself switch its shape off in
        // the scene. An owner of 0 is rejected before anything is read through it.
        return c && !c->isDestroying() && !c->gameObject().isDestroying();
    }
};

PhysicsScene2D& currentScene() { return PhysicsWorld2D::of(Engine::get()).scene(); }

}  // namespace

int Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                          std::int32_t layerMask, std::span<CircleCastHit2D> results) {
    return currentScene().castInto(origin, radius, direction, distance, layerMask, results,
                                   PhysicsScene2D::CastReach::Whole, ColliderHandle{}, Standing{});
}

int Physics2D::CircleCastUntilFirst(Vector2 origin, float radius, Vector2 direction, float distance,
                                    std::int32_t layerMask, std::span<CircleCastHit2D> results,
                                    const Collider2DComponent* passing) {
    // A null or unregistered passing collider both give an unset handle, so the search then ends
    // at the first hit on any collider.
    return currentScene().castInto(origin, radius, direction, distance, layerMask, results,
                                   PhysicsScene2D::CastReach::First, passing ? passing->handle() : ColliderHandle{},
                                   Standing{});
}

int Physics2D::CircleCastUntilFirstAhead(Vector2 origin, float radius, Vector2 direction, float distance,
                                         std::int32_t layerMask, std::span<CircleCastHit2D> results) {
    return currentScene().castInto(origin, radius, direction, distance, layerMask, results,
                                   PhysicsScene2D::CastReach::FirstAhead, ColliderHandle{}, Standing{});
}

void Physics2D::SyncTransforms() { PhysicsWorld2D::of(Engine::get()).syncAll(); }

void Physics2D::UseGrid(const Rect& area, float cellSize) {
    // Replaces the scene object, so a reference taken earlier from Scene() is no longer valid
    // after this call.
    PhysicsWorld2D::of(Engine::get()).useGrid(area, cellSize);
}

PhysicsScene2D& Physics2D::Scene() { return PhysicsWorld2D::of(Engine::get()).scene(); }

}  // namespace engine
