#pragma once

#include <string_view>

namespace engine {

class GameObject;

// Resolves the object paths that widget properties use to point at each other:
//   "Fill Area/Fill"   below the object
//   "../Group"         from the parent ("..", "../.." climb)
//   "."                the object itself
//   "/Root/Child"      from the roots of every loaded scene
class ObjectPath {
public:
    static GameObject* resolve(const GameObject& from, std::string_view path);
};

}  // namespace engine
