/*
 * Turns JSON properties into configured components: the registry gets one factory per component
 * name, and each factory adds its component to the given object and returns it. The animator and
 * skeleton factories resolve a reference, either inline data or a name, into shared read-only data
 * through controllerFrom and skeletonFrom. Caches and lookup functions sit in shared pointers
 * captured by those factories, so they live as long as the factories do, and each registration
 * call has its own set.
 */
#include "engine/anim/AnimComponents.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonShapeView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/JsonFields.h"

namespace engine {
namespace {

using nlohmann::json;
using ControllerCache = std::map<std::string, std::shared_ptr<const AnimatorController>>;

// Inline objects and names share one cache; the "{inline}" prefix keeps the text of an inline
// controller apart from ordinary names. Cached controllers are handed out as pointers to const,
// because many animators may hold the same one.
std::shared_ptr<const AnimatorController> controllerFrom(const json& ref, const AnimatorControllerSource& source,
                                                         ControllerCache& cache) {
    if (ref.is_object()) {
        // Copies of one template share their inline controller too.
        std::string key = "{inline}" + ref.dump();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        // The right side is evaluated before the cache entry is made, so a parse that throws
        // leaves no null entry behind.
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
        // Parse errors are caught only to put the controller's name in front of the message; the
        // cache is filled after the parse has succeeded.
        c = AnimatorController::fromJson(*data);
    } catch (const std::exception& e) {
        JsonFields::fail("controller \"" + name + "\":", e.what());
    }
    cache[name] = c;
    return c;
}

// All properties are read and checked before addComponent, so a bad value is reported while the
// object is still unchanged. Without a "controller" the animator gets a null one and stays idle.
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
    // "enabled" belongs to the component rather than to the particle settings, so it is taken out
    // of a copy and read separately below.
    settings.erase("enabled");
    ParticleSystem::Settings s = ParticleSystem::settingsFromJson(settings);
    // A negative seed wraps around: -1 becomes 4294967295.
    auto seed = static_cast<std::uint32_t>(JsonFields::integer(p, "seed", 0));
    bool enabled = JsonFields::boolean(p, "enabled", true);
    ParticleSystem& ps = go.addComponent<ParticleSystem>(std::move(s), seed);
    ps.setEnabled(enabled);
    return ps;
}

Component& makeLine(GameObject& go, const json& p) {
    // The same properties are configured twice, first on a local renderer that belongs to no
    // object, so configure must work without one.
    LineRenderer probe;  // validate before touching the object
    probe.configure(p);
    LineRenderer& line = go.addComponent<LineRenderer>();
    line.configure(p);
    return line;
}

using SkeletonCache = std::map<std::string, std::shared_ptr<const SkeletonData>>;

// Only named skeletons are cached; inline data is parsed anew for each component, unlike inline
// controllers. The code relies on JsonFields::fail not returning, since nothing is returned after
// it.
std::shared_ptr<const SkeletonData> skeletonFrom(const json& ref, const AnimatorControllerSource& source,
                                                 SkeletonCache& cache) {
    try {
        if (ref.is_object()) return SkeletonData::fromJson(ref);
    } catch (const std::exception& e) {
        JsonFields::fail("\"skeleton\":", e.what());
    }
    if (!ref.is_string()) JsonFields::fail("\"skeleton\"", "must be skeleton data or a skeleton name");
    const std::string name = ref.get<std::string>();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Having no source and having a source that finds nothing end in the same "not found" error.
    std::optional<json> data = source ? source(name) : std::nullopt;
    if (!data) JsonFields::fail("skeleton \"" + name + "\"", "not found");
    try {
        return cache[name] = SkeletonData::fromJson(*data);
    } catch (const std::exception& e) {
        JsonFields::fail("skeleton \"" + name + "\":", e.what());
    }
}

// Without a "skeleton" the built-in mascot is used. Skin and animation names are checked against
// the data before the component is added, and an empty name means none was asked for.
Component& makeSkeleton(GameObject& go, const json& p, const AnimatorControllerSource& source, SkeletonCache& cache) {
    JsonFields::checkKeys(p, {"skeleton", "skin", "animation", "loop", "timeScale", "updateMode", "scaleX", "enabled"});
    std::shared_ptr<const SkeletonData> data =
        p.contains("skeleton") ? skeletonFrom(p["skeleton"], source, cache) : SkeletonData::mascot();
    const std::string mode = JsonFields::string(p, "updateMode", "scaled");
    if (mode != "scaled" && mode != "unscaled") JsonFields::fail("\"updateMode\"", "must be \"scaled\" or \"unscaled\"");
    const std::string skin = JsonFields::string(p, "skin", "");
    if (!skin.empty() && !data->findSkin(skin)) JsonFields::fail("skin \"" + skin + "\"", "is not a skin of the skeleton");
    const std::string animation = JsonFields::string(p, "animation", "");
    if (!animation.empty() && !data->findAnimation(animation))
        JsonFields::fail("animation \"" + animation + "\"", "is not an animation of the skeleton");
    SkeletonAnimation& s = go.addComponent<SkeletonAnimation>();
    // The skeleton data goes in first, since the animation set below is named within it.
    s.initialize(data, skin);
    s.timeScale = JsonFields::number(p, "timeScale", 1.0f);
    s.scaleX = JsonFields::number(p, "scaleX", 1.0f);
    s.updateMode = mode == "unscaled" ? SkeletonAnimation::UpdateMode::Unscaled : SkeletonAnimation::UpdateMode::Scaled;
    // "loop" is read only when an animation is named; it then defaults to true.
    if (!animation.empty()) s.setAnimation(0, animation, JsonFields::boolean(p, "loop", true));
    s.setEnabled(JsonFields::boolean(p, "enabled", true));
    return s;
}

Component& makeShapeView(GameObject& go, const json& p) {
    JsonFields::checkKeys(p, {"size", "sortingOrder", "showAnimationName", "enabled"});
    SkeletonShapeView& v = go.addComponent<SkeletonShapeView>();
    v.size = JsonFields::number(p, "size", 1.0f);
    v.sortingOrder = JsonFields::integer(p, "sortingOrder", 0);
    v.showAnimationName = JsonFields::boolean(p, "showAnimationName", false);
    v.setEnabled(JsonFields::boolean(p, "enabled", true));
    return v;
}

}  // namespace

// With no lookup functions, inline controllers and skeletons still work, while a reference by name
// fails.
void registerAnimComponents(ComponentRegistry& registry) { registerAnimComponents(registry, {}, {}); }

void registerAnimComponents(ComponentRegistry& registry, AnimatorControllerSource controllers) {
    registerAnimComponents(registry, std::move(controllers), {});
}

void registerAnimComponents(ComponentRegistry& registry, AnimatorControllerSource controllers,
                            AnimatorControllerSource skeletons) {
    // Skeletons and controllers get separate caches and sources, so the same name may stand for
    // one of each.
    auto skeletonCache = std::make_shared<SkeletonCache>();
    auto skeletonSource = std::make_shared<AnimatorControllerSource>(std::move(skeletons));
    registry.add("SkeletonAnimation", [skeletonCache, skeletonSource](GameObject& go, const json& p) -> Component& {
        return makeSkeleton(go, p, *skeletonSource, *skeletonCache);
    });
    registry.add("SkeletonShapeView", makeShapeView);
    auto cache = std::make_shared<ControllerCache>();
    auto source = std::make_shared<AnimatorControllerSource>(std::move(controllers));
    registry.add("Animator", [cache, source](GameObject& go, const json& p) -> Component& {
        return makeAnimator(go, p, *source, *cache);
    });
    registry.add("ParticleSystem", makeParticles);
    registry.add("LineRenderer", makeLine);
}

}  // namespace engine
