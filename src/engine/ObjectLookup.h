#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Finds a scene object for scripts and tests by what a person would write:
//   "/Canvas/Popup/CloseBtn"  the full path from a scene root, nothing else
//   "Canvas/Popup/CloseBtn"   the full path when one exists, otherwise as below
//   "CloseBtn"                the one object of that name anywhere
//   "Stage[12]/SelectBtn"     the one object whose path ends with these names
// Objects being destroyed are not found. When several objects fit, none is chosen and
// `matches` holds all their paths.
class ObjectLookup {
public:
    struct Result {
        GameObject* object = nullptr;
        std::vector<std::string> matches;  // every fitting path when there are several

        bool found() const { return object != nullptr; }
        bool ambiguous() const { return matches.size() > 1; }
        // "no object" or "\"X\" fits N objects: a, b, ..." (a short list for logs and refusals).
        std::string describe(std::string_view query) const;
    };

    static Result find(const Engine& engine, std::string_view query);
};

}  // namespace engine
