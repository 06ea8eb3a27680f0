#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

// Builds a component of one type on an object from its JSON properties.
using ComponentFactory = std::function<Component&(GameObject&, const nlohmann::json& props)>;

// The component types that scene and template files may name. Not a global: the app owns
// one and registers the engine's and the game's components into it.
class ComponentRegistry {
public:
    // Registers (or replaces) the factory of `type`.
    void add(std::string type, ComponentFactory f);
    // Null when the type is unknown; a factory's exception passes through to the caller.
    Component* create(const std::string& type, GameObject& go, const nlohmann::json& props) const;
    bool has(const std::string& type) const;

private:
    std::map<std::string, ComponentFactory, std::less<>> factories_;
};

}  // namespace engine
