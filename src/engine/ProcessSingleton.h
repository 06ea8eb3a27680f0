#pragma once

#include <memory>

#include "engine/Object.h"

namespace engine {

// The one way the game holds a process-wide instance; every one is listed, with its reset,
// in app/boot/ProcessSingletons.h.

// A scene object (a component on an object that survives scene loads): the slot forgets the
// instance by itself when that object is destroyed.
template <class T>
class SceneSingleton {
public:
    T* get() const { return instance_.get(); }
    bool has() const { return get() != nullptr; }
    T& set(T& instance) {
        instance_ = &instance;
        return instance;
    }
    void reset() { instance_.reset(); }

private:
    WeakRef<T> instance_;
};

// A plain object the process owns.
template <class T>
class OwnedSingleton {
public:
    T* get() const { return instance_.get(); }
    bool has() const { return instance_ != nullptr; }
    T& set(std::unique_ptr<T> instance) {
        instance_ = std::move(instance);
        return *instance_;
    }
    void reset() { instance_.reset(); }

private:
    std::unique_ptr<T> instance_;
};

}  // namespace engine
