#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/FileResult.h"
#include "engine/base/StorageFolders.h"

namespace engine {

enum class FileFolder { Persistent, Cache };

// Who made up a file name. Game names are the program's own constants ("/upd");
// outside names come from data or servers and may not climb out of the folder.
enum class NameOrigin { Game, Outside };

// Files in the app's persistent and temporary-cache folders. Names look like "/upd":
// a leading slash means "inside the folder". Writes are atomic: a temporary file in the
// same folder is written, synced and renamed over the old one, so a crash leaves either
// the old or the new file, plus at worst a stray temporary that reads and listings
// ignore and cleanTemporaries() removes.
class FileStore {
public:
    explicit FileStore(StorageFolders folders);

    const std::filesystem::path& folder(FileFolder which) const;

    // Creates both folders and removes temporaries left by an interrupted write.
    FileStatus prepare();

    FileResult<std::filesystem::path> resolve(FileFolder which, std::string_view name,
                                              NameOrigin origin = NameOrigin::Game) const;

    FileResult<std::vector<std::uint8_t>> read(FileFolder which, std::string_view name,
                                               NameOrigin origin = NameOrigin::Game) const;
    FileResult<std::string> readText(FileFolder which, std::string_view name,
                                     NameOrigin origin = NameOrigin::Game) const;

    FileStatus write(FileFolder which, std::string_view name, std::span<const std::uint8_t> bytes,
                     NameOrigin origin = NameOrigin::Game) const;
    FileStatus writeText(FileFolder which, std::string_view name, std::string_view text,
                         NameOrigin origin = NameOrigin::Game) const;

    bool exists(FileFolder which, std::string_view name, NameOrigin origin = NameOrigin::Game) const;
    // NotFound when there was nothing to remove.
    FileStatus remove(FileFolder which, std::string_view name,
                      NameOrigin origin = NameOrigin::Game) const;
    // Replaces `to` when it exists.
    FileStatus rename(FileFolder which, std::string_view from, std::string_view to,
                      NameOrigin origin = NameOrigin::Game) const;
    FileStatus copy(FileFolder which, std::string_view from, std::string_view to,
                    NameOrigin origin = NameOrigin::Game) const;
    // Names of the regular files directly in `subfolder` (empty: the folder itself), sorted.
    FileResult<std::vector<std::string>> list(FileFolder which, std::string_view subfolder = "",
                                              NameOrigin origin = NameOrigin::Game) const;

    // Removes stray temporaries under the folder; returns how many.
    int cleanTemporaries(FileFolder which) const;
    static bool isTemporaryName(std::string_view fileName);

    // Crash tests: writes stop after syncing the temporary, before the rename.
    void setInterruptBeforeRename(bool interrupt) { interruptBeforeRename_ = interrupt; }

private:
    StorageFolders folders_;
    bool interruptBeforeRename_ = false;
};

}  // namespace engine
