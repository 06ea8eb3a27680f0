/*
 * Turns a JSON description of animations and skins into shared, read-only skeleton data, and looks
 * both up by name. fromJson() checks each part as it goes and throws with a "skeleton data:"
 * prefix at the first problem its own checks find. What it returns has at least one skin and a
 * default that exists. mascot() feeds a built-in description through the same path.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/JsonProps.h"

namespace engine {
namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("skeleton data: " + what); }

// Playback divides by the duration, so zero, negative and non-finite lengths are refused here.
float length(const json& v, const std::string& name) {
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() <= 0.0)
        fail("animation \"" + name + "\" needs a length above 0");
    return v.get<float>();
}

SkeletonData::Animation animation(const std::string& name, const json& v) {
    SkeletonData::Animation a;
    a.name = name;
    // Short form: a bare number is the duration of an animation without events, as in "run_01":
    // 0.5.
    if (v.is_number()) {
        a.duration = length(v, name);
        return a;
    }
    if (!v.is_object() || !v.contains("duration")) fail("animation \"" + name + "\" needs a duration");
    a.duration = length(v["duration"], name);
    if (v.contains("events")) {
        if (!v["events"].is_array()) fail("events of \"" + name + "\" must be a list");
        for (const json& e : v["events"]) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
                !e["name"].is_string())
                fail("an event of \"" + name + "\" needs a time and a name");
            // An event time outside the animation is pulled to its nearest end, so it can still be
            // passed: 2.0 in a 1.6 s animation becomes 1.6.
            a.events.push_back({std::clamp(e["time"].get<float>(), 0.0f, a.duration), e["name"].get<std::string>()});
        }
        // Stable, so events at the same time keep their order in the list, which is the order
        // playback raises them in.
        std::stable_sort(a.events.begin(), a.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
    }
    return a;
}

}  // namespace

// The pointer refers into this object's own list, so it is valid only while the data lives.
const SkeletonData::Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

const SkeletonData::Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::fromJson(const json& j) {
    if (!j.is_object() || !j.contains("animations") || !j["animations"].is_object())
        fail("expected an object with \"animations\"");
    auto d = std::make_shared<SkeletonData>();
    // items() walks a plain JSON object in key order, not in the order written.
    for (auto& [name, v] : j["animations"].items()) d->animations.push_back(animation(name, v));
    if (j.contains("skins")) {
        if (!j["skins"].is_object()) fail("\"skins\" must be an object");
        for (auto& [name, v] : j["skins"].items()) {
            Skin s;
            s.name = name;
            if (!v.is_object()) fail("skin \"" + name + "\" must be an object");
            // A colour that is left out keeps the Skin default; one that is present but unreadable
            // is an error.
            if (v.contains("body") && !JsonProps::parseColor(v["body"], s.body)) fail("skin \"" + name + "\": bad body colour");
            if (v.contains("accent") && !JsonProps::parseColor(v["accent"], s.accent))
                fail("skin \"" + name + "\": bad accent colour");
            d->skins.push_back(s);
        }
    }
    // Covers both a missing and an empty "skins", and makes the front() below valid.
    if (d->skins.empty()) d->skins.push_back({"default", Color::white(), Color::black()});
    // Without "defaultSkin" the first skin in key order is taken: for "b" and "a" that is "a".
    d->defaultSkin = j.value("defaultSkin", d->skins.front().name);
    if (!d->findSkin(d->defaultSkin)) fail("default skin \"" + d->defaultSkin + "\" is not a skin");
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::mascot() {
    // Parsed once, on the first call; later calls share the same object.
    static const std::shared_ptr<const SkeletonData> data = fromJson(json::parse(R"({
        "animations": {"idle_01": {"duration": 1.6, "events": [{"time": 0.8, "name": "blink"}]},
                       "run_01": 0.5, "shoot_01": 0.45, "clear_idle_01": 1.0},
        "skins": {"001": {"body": "#FFC83D", "accent": "#C98A10"},
                  "002": {"body": "#4DA3FF", "accent": "#2A6FC0"}},
        "defaultSkin": "001"})"));
    return data;
}

}  // namespace engine
