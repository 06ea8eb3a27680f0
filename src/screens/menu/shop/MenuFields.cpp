/*
 * Finds scene objects by name below a root and builds the indexed names.
 */
#include "screens/menu/shop/MenuFields.h"

namespace Trelix6 {

// The root's own name is not compared; with duplicate names the first match wins.
engine::GameObject* MenuFields::Find(const engine::GameObject& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* found = Find(*child, name)) return found;
    }
    return nullptr;
}

std::string MenuFields::Indexed(std::string_view name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

}  // namespace Trelix6
