/*
 * Appends root objects without checking whether a name is taken, and lets a path lookup try each
 * root that matches the first segment.
 */
#include "engine/Scene.h"

namespace engine {

GameObject& Scene::createRoot(std::string name) {
    roots_.push_back(std::make_unique<GameObject>(std::move(name), this));
    GameObject& g = *roots_.back();
    g.refreshActive(loaded_);
    return g;
}

GameObject* Scene::find(std::string_view path) const {
    std::string_view head = path.substr(0, path.find('/'));
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (head.size() == path.size()) return r.get();
        // A miss here moves on to the next root of that name.
        if (GameObject* g = r->find(path.substr(head.size() + 1))) return g;
    }
    return nullptr;
}

}  // namespace engine
