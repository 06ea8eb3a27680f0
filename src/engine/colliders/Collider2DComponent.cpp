/*
 * Connects a component to its shape in the physics scene, from registration to removal. Creation
 * hands the collider to the engine's world, which calls registerIn; addTo then describes the
 * object, adds the shape and keeps the handle. Later changes are pushed through that handle, and
 * the synced fields remember what the scene last received so that syncTransform can skip unchanged
 * colliders.
 */
#include "engine/colliders/Collider2DComponent.h"

#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/PhysicsWorld2D.h"

namespace engine {

Collider2DComponent::~Collider2DComponent() { unregister(); }

void Collider2DComponent::setEnabled(bool on) {
    enabled_ = on;
    if (PhysicsScene2D* s = scene()) {
        // Records what was pushed; a stale value here would let the next syncTransform take a real
        // change for no change and skip it.
        syncedEnabled_ = physicsEnabled();
        s->setEnabled(handle_, syncedEnabled_);
    }
}

void Collider2DComponent::setOffset(Vector2 offset) {
    offset_ = offset;
    if (PhysicsScene2D* s = scene()) s->setOffset(handle_, offset_);
}

int Collider2DComponent::layer() const { return gameObject().layer(); }

bool Collider2DComponent::physicsEnabled() const {
    return enabled_ && gameObject().activeInHierarchy() && !isDestroying() &&
           !gameObject().isDestroying();
}

ColliderDesc2D Collider2DComponent::makeDesc() const {
    const Transform& t = transform();
    ColliderDesc2D d;
    d.layer = layer();
    d.enabled = physicsEnabled();
    // The scene hands this number back with cast hits, where it is cast to Collider2DComponent
    // again, so it must be a pointer to exactly this type.
    d.owner = reinterpret_cast<std::uintptr_t>(this);
    d.offset = offset_;
    d.position = t.position().xy();
    d.rotation = t.rotation();
    d.scale = t.lossyScale().xy();
    return d;
}

void Collider2DComponent::syncTransform() {
    PhysicsScene2D* s = scene();
    if (!s) return;
    const Transform& t = transform();
    const int l = layer();
    const bool on = physicsEnabled();
    // Most colliders stand still: nothing to push when neither they nor a parent moved.
    if (t.chainStamp() <= syncedStamp_ && l == syncedLayer_ && on == syncedEnabled_) return;
    s->setPlacement(handle_, t.position().xy(), t.rotation(), t.lossyScale().xy());
    s->setLayer(handle_, l);
    s->setEnabled(handle_, on);
    noteSynced(l, on);
}

void Collider2DComponent::noteSynced(int layer, bool enabled) {
    // A later move gets a stamp above this one, which is how syncTransform tells that the
    // placement is out of date.
    syncedStamp_ = Transform::lastStamp();
    syncedLayer_ = layer;
    syncedEnabled_ = enabled;
}

Bounds2D Collider2DComponent::bounds() const {
    PhysicsScene2D* s = scene();
    const Collider2D* c = s ? s->find(handle_) : nullptr;
    return c ? c->bounds() : Bounds2D{};
}

// Null until a handle is set and again after unregister or once the world is gone; setters then
// only store their values for makeDesc or addShape to use.
PhysicsScene2D* Collider2DComponent::scene() const {
    PhysicsWorld2D* w = world_.get();
    return (w && handle_.isSet()) ? &w->scene() : nullptr;
}

void Collider2DComponent::registerIn(PhysicsWorld2D& world) {
    world_ = &world;
    addTo(world.scene());
}

void Collider2DComponent::addTo(PhysicsScene2D& scene) {
    // From now on its object and parents report what the frame's sync must look at.
    transform().watch();
    const ColliderDesc2D desc = makeDesc();
    handle_ = addShape(scene, desc);
    noteSynced(desc.layer, desc.enabled);
}

void Collider2DComponent::reshape() {
    PhysicsWorld2D* w = world_.get();
    if (!w || !handle_.isSet()) return;
    // The old shape goes first, because addTo overwrites the only handle to it.
    w->scene().remove(handle_);
    addTo(w->scene());
}

// Runs from both onDestroy and the destructor; clearing the handle and world makes the second call
// do nothing.
void Collider2DComponent::unregister() {
    if (PhysicsWorld2D* w = world_.get()) {
        if (handle_.isSet()) w->scene().remove(handle_);
        w->drop(*this);
    }
    handle_ = {};
    world_.reset();
}

void Collider2DComponent::onCreate() {
    if (Engine* e = Engine::current()) PhysicsWorld2D::of(*e).add(*this);
}

void Collider2DComponent::onEnable() {
    if (scene()) syncTransform();
}

void Collider2DComponent::onDisable() {
    if (PhysicsScene2D* s = scene()) {
        // Without this, onEnable could find the state unchanged and leave the shape switched off.
        syncedEnabled_ = false;
        s->setEnabled(handle_, false);
    }
}

void Collider2DComponent::onDestroy() { unregister(); }

}  // namespace engine
