/*
 * Owns the physics scene and the list of colliders placed in it. Colliders join through add and
 * leave through drop, while a hook in the input phase syncs their placements each frame. The list
 * holds weak references, so it does not keep colliders alive and each walk skips dead ones.
 */
#include "engine/colliders/PhysicsWorld2D.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/Collider2DComponent.h"

namespace engine {

PhysicsWorld2D& PhysicsWorld2D::create(Engine& engine) {
    GameObject& go = engine.persistentScene().createRoot(kObjectName);
    PhysicsWorld2D& world = go.addComponent<PhysicsWorld2D>();
    // Stored on the engine so that the next of() finds this world instead of creating another.
    engine.setPhysicsWorld(&world);
    return world;
}

void PhysicsWorld2D::onCreate() {
    engine_ = Engine::current();
    if (engine_) hookId_ = engine_->addHook(Engine::Phase::Input, [this] { syncAll(); });
}

void PhysicsWorld2D::onDestroy() {
    // The hook captures this, so it must be gone before the component is.
    if (hookId_ != 0 && engine_) engine_->removeHook(hookId_);
    hookId_ = 0;
}

void PhysicsWorld2D::add(Collider2DComponent& collider) {
    colliders_.emplace_back(&collider);
    collider.registerIn(*this);
}

void PhysicsWorld2D::drop(Collider2DComponent& collider) {
    std::erase_if(colliders_, [&](const WeakRef<Collider2DComponent>& r) {
        Collider2DComponent* c = r.get();
        // Dead references are cleared out along with the collider that leaves.
        return c == nullptr || c == &collider;
    });
}

void PhysicsWorld2D::syncAll() {
    // When nothing a collider follows has changed since the last pass, every collider is as
    // that pass left it (new ones are synced as they join): no need to look at each.
    const std::uint64_t changes = Transform::watchedChanges();
    if (allSynced_ && changes == syncedChanges_) return;
    for (auto& r : colliders_)
        if (Collider2DComponent* c = r.get()) c->syncTransform();
    allSynced_ = true;
    // Uses the count read before the loop, so a change made during the pass causes another one.
    syncedChanges_ = changes;
}

int PhysicsWorld2D::registeredCount() const { return scene_->colliderCount(); }

void PhysicsWorld2D::useGrid(const Rect& area, float cellSize) {
    // The old scene takes its shapes with it, so rebuild only adds, and each collider gets a new
    // handle.
    scene_ = std::make_unique<PhysicsScene2D>(area, cellSize);
    rebuild();
}

void PhysicsWorld2D::rebuild() {
    for (auto& r : colliders_)
        if (Collider2DComponent* c = r.get()) c->addTo(*scene_);
}

}  // namespace engine
