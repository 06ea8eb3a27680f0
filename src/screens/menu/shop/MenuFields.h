#pragma once

#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace Trelix6 {

// The widgets of a menu pop-up are the objects below it named after its fields ("BuyBtn",
// "TheItemAssets[2]"); this finds them depth first.
class MenuFields {
public:
    static engine::GameObject* Find(const engine::GameObject& root, std::string_view name);
    template <class T>
    static T* Component(const engine::GameObject& root, std::string_view name) {
        engine::GameObject* go = Find(root, name);
        return go ? go->getComponent<T>() : nullptr;
    }
    // "Name[i]".
    static std::string Indexed(std::string_view name, int index);
};

}  // namespace Trelix6
