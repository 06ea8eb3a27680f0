#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;

// A node of the scene tree: name, tag, layer, active switch, transform, components and children.
// Objects are owned by their parent (or by their scene when at the root). An object starts on
// a cache line, so its activity and layer share the first line and its placement the second.
class alignas(64) GameObject : public Object {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void setLayer(int l) {
        if (l != layer_) transform_.noteChange();
        layer_ = l;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Kept across scene loads; only root objects can be kept.
    void dontDestroyOnLoad();
    bool keptAcrossLoads() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under `newParent` (null: the scene root), keeping local values.
    void setParent(GameObject* newParent);
    // Room for this many children, so that taking them back later costs no allocation.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();

    // Child by name, or by path "a/b/c" below this object; null when missing.
    GameObject* find(std::string_view path) const;
    // As find(), but logs an error and throws when missing: scene bindings fail loudly.
    GameObject& require(std::string_view path) const;
    std::string path() const;

    GameObject& createChild(std::string name);

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *comp;
        attach(std::move(comp));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_)
            if (includeInactive || ch->activeSelf()) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent())
            if (auto* t = g->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hands a behaviour's object-tree state change to the hooks (internal).
    void sendAppPause(bool paused);

private:
    friend class Engine;
    friend class Scene;
    friend class Behaviour;
    void attach(std::unique_ptr<Component> comp);
    void refreshActive(bool parentActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void destroyTree();
    void destroyComponentNow(Component& c);
    std::unique_ptr<GameObject> detach(GameObject& child);
    void setSceneRecursive(Scene* s);

    // What a frame reads of an object comes first and together: activity, parent, placement.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
