#pragma once

// The built assets folder the tests read: TRELIX_ASSETS when set (ctest sets it), else
// "assets" under the folder the test runs in.

#include <cstdlib>
#include <filesystem>

namespace trelix::test {

inline std::filesystem::path BuiltAssets() {
    const char* env = std::getenv("TRELIX_ASSETS");
    return env && *env ? std::filesystem::path(env) : std::filesystem::path("assets");
}

}  // namespace trelix::test
