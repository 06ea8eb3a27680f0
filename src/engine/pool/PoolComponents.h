#pragma once

namespace engine {

class ComponentRegistry;
class SceneLoader;

// Registers "ObjectPool": {"template": name, "preload": count}. Copies are made from the
// named template through `loader`, which must outlive every pool it serves.
void registerPoolComponents(ComponentRegistry& registry, SceneLoader& loader);

}  // namespace engine
