#pragma once

namespace engine {

class ObjectPool;

// Implemented by components of pooled objects that need to know when they are handed out
// or taken back. onSpawned runs after the object is placed and shown (after onEnable);
// onDespawned runs while it is still shown, just before it is hidden.
class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void onSpawned(ObjectPool& /*pool*/) {}
    virtual void onDespawned(ObjectPool& /*pool*/) {}
};

}  // namespace engine
