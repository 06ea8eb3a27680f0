#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// The app's persistent folder (saves, preferences) and temporary-cache folder (banner
// images and their list).
struct StorageFolders {
    std::filesystem::path persistent;
    std::filesystem::path cache;

    using EnvLookup = std::function<const char*(const char*)>;

    // Desktop defaults: $XDG_DATA_HOME/trelix (~/.local/share/trelix) and
    // $XDG_CACHE_HOME/trelix (~/.cache/trelix). Relative XDG values are ignored, as the
    // XDG rules ask; with no HOME either, folders under the working directory.
    static StorageFolders desktopDefaults(const EnvLookup& env);
    static StorageFolders desktopDefaults();
    // A data dir given on the command line: DIR/data and DIR/cache.
    static StorageFolders underDataDir(const std::filesystem::path& dir);
};

}  // namespace engine
