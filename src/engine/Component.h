#pragma once

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a game object. Behaviours (per-frame hooks) derive from Behaviour;
// plain components (colliders, renderers, widgets' data) derive from this directly.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    // Lifecycle hooks, called by the owning object:
    // onCreate once, at the first activation of the object in the hierarchy (or at
    // attachment when the object is already active); onEnable/onDisable as the component
    // becomes active-and-enabled or stops being so; onDestroy once, at the destroy flush.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onAppPause(bool /*paused*/) {}

    // Plain components are always enabled; Behaviour adds a switch.
    virtual bool enabled() const { return true; }

    bool isCreated() const { return created_; }
    // Active in hierarchy, enabled, created and not being destroyed.
    bool isActiveAndEnabled() const;

protected:
    // Whether it takes part in the frame passes may have changed (enabled, notified, being
    // destroyed): a behaviour tells its engine, which keeps the answer beside its pass entry.
    virtual void noteRunStateChanged() {}

private:
    friend class GameObject;
    friend class Engine;
    // Marks it destroyed at the frame's end and tells the passes.
    void markComponentDestroying() {
        markDestroying();
        noteRunStateChanged();
    }
    GameObject* owner_ = nullptr;
    bool created_ = false;
    bool enableNotified_ = false;  // onEnable sent and not yet matched by onDisable
};

}  // namespace engine
