/*
 * Finds layers by exact name in a table whose index is the drawing order, so reordering kNames
 * changes what covers what.
 */
#include "engine/render/SortingLayers.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

int SortingLayers::find(std::string_view name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
        if (kNames[i] == name) return i;
    return -1;
}

// Only reports; the fallback itself happens in index().
bool SortingLayers::check(std::string_view name, std::string_view who) {
    if (find(name) >= 0) return true;
    Log::warning("unknown sorting layer \"" + std::string(name) + "\" on " + std::string(who) +
                 "; drawn in \"Default\"");
    return false;
}

}  // namespace engine
