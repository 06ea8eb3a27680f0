#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class ComponentRegistry;

// Looks up a named animator controller's JSON ("Animators/<name>.json" in the app); nullopt
// when there is none.
using AnimatorControllerSource = std::function<std::optional<nlohmann::json>(const std::string& name)>;

// Registers "Animator", "ParticleSystem" and "LineRenderer" with their JSON properties
// (src/engine/scene/README.md). An animator's "controller" is written inline, or named and
// read through `controllers`; each named controller is parsed once and shared.
void registerAnimComponents(ComponentRegistry& registry);
void registerAnimComponents(ComponentRegistry& registry, AnimatorControllerSource controllers);
// Also "SkeletonAnimation" (skeleton: inline data or a name read through `skeletons`, default
// the mascot; skin, animation, loop, timeScale, updateMode, scaleX) and "SkeletonShapeView"
// (size, sortingOrder, showAnimationName).
void registerAnimComponents(ComponentRegistry& registry, AnimatorControllerSource controllers,
                            AnimatorControllerSource skeletons);

}  // namespace engine
