#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace Trelix6 {

// A screen's widgets are the objects below it named after its fields ("ScoreText",
// "ScoreStarAnims[1]"); this finds them, depth first, and logs a field the scene lacks once.
class ScreenFields {
public:
    static engine::GameObject* Find(const engine::GameObject& root, std::string_view name);
    // Find(), with an error logged when the field is missing.
    static engine::GameObject* Require(const engine::GameObject& root, std::string_view name);
    template <class T>
    static T* Component(const engine::GameObject& root, std::string_view name) {
        engine::GameObject* go = Require(root, name);
        return go ? go->getComponent<T>() : nullptr;
    }
    // Find(), for a field a layout may leave out: nothing is logged.
    template <class T>
    static T* Optional(const engine::GameObject& root, std::string_view name) {
        engine::GameObject* go = Find(root, name);
        return go ? go->getComponent<T>() : nullptr;
    }
    // The button of `go` (if any) calls only `action` when clicked.
    static void OnClick(engine::GameObject* go, std::function<void()> action);
    // "Name[i]".
    static std::string Indexed(std::string_view name, int index);
};

}  // namespace Trelix6
