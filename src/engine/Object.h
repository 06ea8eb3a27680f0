#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/ObjectSlots.h"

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
    // This object's slot in ObjectSlots, where weak references look it up.
    std::uint32_t lifeSlot() const { return slot_; }

protected:
    // Kept beside the shared token too, so the per-frame checks read the object alone.
    void markDestroying() {
        life_->destroying = true;
        destroying_ = true;
        ObjectSlots::markDestroying(slot_);
    }
    void markDead() {
        life_->alive = false;
        ObjectSlots::markDead(slot_);
    }
    friend class Engine;
    friend class GameObject;

private:
    std::uint64_t id_;
    std::shared_ptr<ObjectLife> life_;
    bool destroying_ = false;
    std::uint32_t slot_;
};

// Weak handle to a scene object: get() is null once the object was destroyed (live() also
// while it waits for the end-of-frame destroy). It counts nothing: it notes the object's slot
// and the word the slot holds while the object lives, and compares.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: like a null pointer
    WeakRef(T* obj)  // NOLINT
        : ptr_(obj),
          slot_(obj ? obj->lifeSlot() : 0u),
          word_(obj ? (ObjectSlots::word(slot_) & ~ObjectSlots::kFlags) | ObjectSlots::kAlive : 0u) {}

    T* get() const { return ptr_ && (ObjectSlots::word(slot_) & ~ObjectSlots::kDestroying) == word_ ? ptr_ : nullptr; }
    T* live() const { return ptr_ && ObjectSlots::word(slot_) == word_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Whether no object was ever given (or it was reset): nothing to look up.
    bool empty() const { return ptr_ == nullptr; }
    // The same reference: taken to the same object in the same life of its slot. Of two
    // identical references, either gives what the other gives.
    bool identical(const WeakRef& o) const { return ptr_ == o.ptr_ && slot_ == o.slot_ && word_ == o.word_; }
    // identical(o) for a reference known to note the same slot as o (both were taken from
    // objects that lived in it): the slot's word tells its lives apart, so it alone decides.
    bool identicalInSlot(const WeakRef& o) const { return word_ == o.word_; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = WeakRef(); }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t word_ = 0;
};

}  // namespace engine
