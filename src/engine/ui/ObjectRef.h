#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/ObjectPath.h"

namespace engine {

// A widget's link to a component elsewhere: set directly in code, or as a path (see
// ObjectPath) that is resolved on first use, so scene files may name objects that are
// built after the widget.
template <class T>
class ObjectRef {
public:
    void set(T* target) {
        ref_ = WeakRef<T>(target);
        path_.clear();
    }
    void setPath(std::string path) {
        path_ = std::move(path);
        ref_.reset();
    }
    const std::string& path() const { return path_; }

    T* get(const GameObject& owner) const {
        if (T* t = ref_.get()) return t;
        if (path_.empty()) return nullptr;
        GameObject* go = ObjectPath::resolve(owner, path_);
        T* t = go ? go->getComponent<T>() : nullptr;
        if (t) ref_ = WeakRef<T>(t);
        return t;
    }

private:
    mutable WeakRef<T> ref_;
    std::string path_;
};

}  // namespace engine
