#pragma once

#include <string_view>

namespace engine {

// The drawing layers, back to front. Within a layer the sorting order decides.
class SortingLayers {
public:
    static constexpr std::string_view kNames[] = {"Default", "UI", "UI_Over"};
    // -1 for an unknown name.
    static int find(std::string_view name);
    // Unknown names draw in "Default".
    static int index(std::string_view name) {
        int i = find(name);
        return i < 0 ? 0 : i;
    }
    // Logs a warning naming `who` for an unknown layer; true when known.
    static bool check(std::string_view name, std::string_view who);
};

}  // namespace engine
