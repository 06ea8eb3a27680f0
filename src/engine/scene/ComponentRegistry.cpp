/*
 * Keeps a map from type names to factories, which a load consults for the components it builds.
 */
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void ComponentRegistry::add(std::string type, ComponentFactory f) {
    factories_[std::move(type)] = std::move(f);
}

Component* ComponentRegistry::create(const std::string& type, GameObject& go,
                                     const nlohmann::json& props) const {
    auto it = factories_.find(type);
    // An empty factory gives null like an unknown type, although has() still finds it.
    if (it == factories_.end() || !it->second) return nullptr;
    return &it->second(go, props);
}

bool ComponentRegistry::has(const std::string& type) const {
    return factories_.find(type) != factories_.end();
}

}  // namespace engine
