/*
 * Looks up a screen's widgets by object name and wires their buttons.
 */
#include "framework/helpers/ScreenFields.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"

namespace Trelix6 {

engine::GameObject* ScreenFields::Find(const engine::GameObject& root, std::string_view name) {
    // Each child is tested before its own descendants, and its whole subtree before the next
    // sibling; with duplicate names the first in that order wins. The root itself is not tested.
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* found = Find(*child, name)) return found;
    }
    return nullptr;
}

engine::GameObject* ScreenFields::Require(const engine::GameObject& root, std::string_view name) {
    engine::GameObject* go = Find(root, name);
    if (!go) engine::Log::error(root.path() + ": no field object \"" + std::string(name) + "\"");
    return go;
}

void ScreenFields::OnClick(engine::GameObject* go, std::function<void()> action) {
    engine::Button* button = go ? go->getComponent<engine::Button>() : nullptr;
    if (!button) return;
    // Clearing first means repeated set-up does not stack actions: after two calls a click runs
    // only the second.
    button->onClick().removeAllListeners();
    button->onClick().addListener(std::move(action));
}

std::string ScreenFields::Indexed(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

}  // namespace Trelix6
