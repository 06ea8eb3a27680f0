#pragma once

#include <cstdint>
#include <span>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/ColliderHandle.h"
#include "engine/physics/ColliderDesc2D.h"

namespace engine {

class PhysicsScene2D;
class PhysicsWorld2D;

// A collider on a game object, registered in the engine's physics world. It takes the
// object's layer and is switched off while the object is inactive or the collider disabled.
// Transforms are not followed automatically: syncTransform() (or the world's per-frame sync)
// pushes the object's placement and layer to the physics scene.
class Collider2DComponent : public Component {
public:
    ~Collider2DComponent() override;

    // Final: a collider's owner check on every contact reads the flag without a call.
    bool enabled() const final { return enabled_; }
    void setEnabled(bool on);

    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset);

    int layer() const;
    // Placement, layer and enabled state to the physics scene now.
    void syncTransform();
    ColliderHandle handle() const { return handle_; }
    bool isRegistered() const { return handle_.isSet(); }
    // World bounds as last synced; empty bounds when not registered.
    Bounds2D bounds() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Adds this collider's shape to the scene.
    virtual ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) = 0;
    // Re-adds the shape after a shape change (no-op until registered).
    void reshape();
    PhysicsScene2D* scene() const;

private:
    friend class PhysicsWorld2D;
    ColliderDesc2D makeDesc() const;
    void registerIn(PhysicsWorld2D& world);
    void unregister();
    bool physicsEnabled() const;
    void addTo(PhysicsScene2D& scene);
    // Records what the scene now holds: the placement as of Transform::lastStamp(), the
    // layer and the enabled state.
    void noteSynced(int layer, bool enabled);

    bool enabled_ = true;
    std::uint64_t syncedStamp_ = 0;
    int syncedLayer_ = -1;
    bool syncedEnabled_ = false;
    Vector2 offset_;
    ColliderHandle handle_;
    WeakRef<PhysicsWorld2D> world_;
};

}  // namespace engine
