#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared liveness token: weak references check it to know whether their target is gone.
struct ObjectLife {
    bool alive = true;
    bool destroying = false;  // destroy() called; gone at the end of the frame
    bool usable() const { return alive && !destroying; }
};

// Base of everything that lives in a scene and can be destroyed.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t instanceId() const { return id_; }
    const std::shared_ptr<ObjectLife>& life() const { return life_; }
    // True once destroy() was called; the object still exists until the frame's destroy flush.
    bool isDestroying() const { return destroying_; }

protected:
    // Kept beside the shared token too, so the per-frame checks read the object alone.
    void markDestroying() {
        life_->destroying = true;
        destroying_ = true;
    }
    void markDead() { life_->alive = false; }
    friend class Engine;
    friend class GameObject;

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
    bool destroying_ = false;
};

// Weak handle to a scene object: get() is null once the object was destroyed
// (or is being destroyed, when `includeDestroying` is false).
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: like a null pointer
    WeakRef(T* obj) : ptr_(obj), life_(obj ? obj->life() : nullptr) {}  // NOLINT

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    // Null also while the object waits for the end-of-frame destroy.
    T* live() const { return (life_ && life_->usable()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; life_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
