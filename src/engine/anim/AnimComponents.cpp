#include "engine/anim/AnimComponents.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;
using ControllerCache = std::map<std::string, std::shared_ptr<const AnimatorController>>;

std::shared_ptr<const AnimatorController> controllerFrom(const json& ref, const AnimatorControllerSource& source,
                                                         ControllerCache& cache) {
    if (ref.is_object()) {
        // Copies of one template share their inline controller too.
        std::string key = "{inline}" + ref.dump();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        return cache[key] = AnimatorController::fromJson(ref);
    }
    if (!ref.is_string()) JsonFields::fail("\"controller\"", "must be a controller object or a controller name");
    std::string name = ref.get<std::string>();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (!source) JsonFields::fail("controller \"" + name + "\"", "cannot be looked up: no controller source");
    std::optional<json> data = source(name);
    if (!data) JsonFields::fail("controller \"" + name + "\"", "not found");
    std::shared_ptr<const AnimatorController> c;
    try {
        c = AnimatorController::fromJson(*data);
    } catch (const std::exception& e) {
        JsonFields::fail("controller \"" + name + "\":", e.what());
    }
    cache[name] = c;
    return c;
}

Component& makeAnimator(GameObject& go, const json& p, const AnimatorControllerSource& source,
                        ControllerCache& cache) {
    JsonFields::checkKeys(p, {"controller", "speed", "updateMode", "keepStateOnDisable", "enabled"});
    std::shared_ptr<const AnimatorController> controller;
    if (p.contains("controller")) controller = controllerFrom(p["controller"], source, cache);
    std::string mode = JsonFields::string(p, "updateMode", "scaled");
    if (mode != "scaled" && mode != "unscaled") JsonFields::fail("\"updateMode\"", "must be \"scaled\" or \"unscaled\"");
    float speed = JsonFields::number(p, "speed", 1.0f);
    bool keep = JsonFields::boolean(p, "keepStateOnDisable", false);
    bool enabled = JsonFields::boolean(p, "enabled", true);
    Animator& a = go.addComponent<Animator>(std::move(controller));
    a.setSpeed(speed);
    a.setUpdateMode(mode == "unscaled" ? Animator::UpdateMode::Unscaled : Animator::UpdateMode::Scaled);
    a.setKeepStateOnDisable(keep);
    a.setEnabled(enabled);
    return a;
}

Component& makeParticles(GameObject& go, const json& p) {
    json settings = p;
    settings.erase("enabled");
    ParticleSystem::Settings s = ParticleSystem::settingsFromJson(settings);
    auto seed = static_cast<std::uint32_t>(JsonFields::integer(p, "seed", 0));
    bool enabled = JsonFields::boolean(p, "enabled", true);
    ParticleSystem& ps = go.addComponent<ParticleSystem>(std::move(s), seed);
    ps.setEnabled(enabled);
    return ps;
}

Component& makeLine(GameObject& go, const json& p) {
    LineRenderer probe;  // validate before touching the object
    probe.configure(p);
    LineRenderer& line = go.addComponent<LineRenderer>();
    line.configure(p);
    return line;
}

}  // namespace

void registerAnimComponents(ComponentRegistry& registry) { registerAnimComponents(registry, {}); }

void registerAnimComponents(ComponentRegistry& registry, AnimatorControllerSource controllers) {
    auto cache = std::make_shared<ControllerCache>();
    auto source = std::make_shared<AnimatorControllerSource>(std::move(controllers));
    registry.add("Animator", [cache, source](GameObject& go, const json& p) -> Component& {
        return makeAnimator(go, p, *source, *cache);
    });
    registry.add("ParticleSystem", makeParticles);
    registry.add("LineRenderer", makeLine);
}

}  // namespace engine
