/*
 * Steps through leading "." and ".." parts itself, then hands the rest of the path to find() on
 * the object reached. Paths starting with a slash go to the current engine instead.
 */
#include "engine/ui/ObjectPath.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

GameObject* ObjectPath::resolve(const GameObject& from, std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') {
        Engine* e = Engine::current();
        return e ? e->find(path.substr(1)) : nullptr;
    }
    GameObject* cur = const_cast<GameObject*>(&from);
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (head == "..") {
            // Climbing above a root leaves null, which ends the loop and is returned.
            cur = cur->parent();
        } else if (head != "." && !head.empty()) {
            // Passes the whole remainder, not just head: "../Group/Fill" climbs once, then looks
            // up "Group/Fill".
            return cur->find(path);
        }
        path = rest;
    }
    return cur;
}

}  // namespace engine
