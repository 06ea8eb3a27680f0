/*
 * Picks the base folders for saved data and cache from the environment, then adds the app's folder
 * name. An absolute XDG path wins, then HOME, then a relative fallback with a warning. Paths are
 * only computed here, not created on disk.
 */
#include "engine/base/StorageFolders.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kAppFolder = "trelix";

std::filesystem::path baseFolder(const StorageFolders::EnvLookup& env, const char* xdgVar,
                                 const char* homeSuffix, const char* fallback) {
    // An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME, the data folder
    // becomes /home/u/.local/share/trelix; with neither, .trelix-data/trelix.
    const char* xdg = env(xdgVar);
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = env("HOME");
    if (home && *home) return std::filesystem::path(home) / homeSuffix;
    Log::warning(std::string("Neither ") + xdgVar + " nor HOME is set; using ./" + fallback);
    return std::filesystem::path(fallback);
}

}  // namespace

StorageFolders StorageFolders::desktopDefaults(const EnvLookup& env) {
    StorageFolders f;
    f.persistent = baseFolder(env, "XDG_DATA_HOME", ".local/share", ".trelix-data") / kAppFolder;
    f.cache = baseFolder(env, "XDG_CACHE_HOME", ".cache", ".trelix-cache") / kAppFolder;
    return f;
}

StorageFolders StorageFolders::desktopDefaults() {
    return desktopDefaults([](const char* name) { return std::getenv(name); });
}

StorageFolders StorageFolders::underDataDir(const std::filesystem::path& dir) {
    return {dir / "data", dir / "cache"};
}

}  // namespace engine
