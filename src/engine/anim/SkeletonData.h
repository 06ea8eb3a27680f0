#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Color.h"

namespace engine {

// What a character's skeleton offers, without bones or art: its animations (name, length,
// named events at times) and its skins (name and the colours the shape view dresses in).
//   {"animations": {"idle_01": {"duration": 1.2, "events": [{"time": 0.6, "name": "blink"}]},
//                   "shoot_01": 0.5},
//    "skins": {"001": {"body": "#FFC83D", "accent": "#C98A10"}}, "defaultSkin": "001"}
// An animation may be written as its length alone.
struct SkeletonData {
    struct Event {
        float time = 0.0f;
        std::string name;
    };
    struct Animation {
        std::string name;
        float duration = 1.0f;
        std::vector<Event> events;  // by time
    };
    struct Skin {
        std::string name;
        Color body = Color::white();
        Color accent = Color::black();
    };

    std::vector<Animation> animations;
    std::vector<Skin> skins;
    std::string defaultSkin;

    const Animation* findAnimation(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;

    // Throws std::runtime_error naming the faulty entry.
    static std::shared_ptr<const SkeletonData> fromJson(const nlohmann::json& j);
    // The game's mascot: idle_01, run_01, shoot_01, clear_idle_01 and skins "001", "002".
    static std::shared_ptr<const SkeletonData> mascot();
};

}  // namespace engine
