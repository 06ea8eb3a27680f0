/*
 * Turns names into paths under one of two folders and works on the files there, handing failures
 * back as status values. Operations that take a file name pass it through resolve first, and the
 * text and copy forms are built on read and write. write fills a hidden temporary beside the
 * target, syncs it, renames it over the target and then syncs the folder. prepare should run
 * before any write is under way, because it deletes every temporary it finds, including one still
 * being filled.
 */
#include "engine/base/FileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// write puts this into temporary names and isTemporaryName looks for it, so both must use the same
// text. The temporary for "/upd" is ".upd", this marker and six generated characters.
constexpr std::string_view kTempMarker = ".trelix-tmp-";

std::string errnoText(int err) { return std::strerror(err); }

FileStatus ioFailure(std::string_view what, const fs::path& p, const std::string& why) {
    return FileStatus::failure(FileError::Io, std::string(what) + " " + p.string() + ": " + why);
}

// One write call may take only part of the bytes, so the loop goes on from where it stopped and
// retries after a signal. On false, errno still holds the cause for the caller. An empty span
// succeeds without a call.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own fsync for the new entry
// to survive a power loss. Failure is ignored, as the file is already in place by then.
void syncFolder(const fs::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A view of the same memory, not a copy; text must outlive it.
std::span<const std::uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

FileStore::FileStore(StorageFolders folders) : folders_(std::move(folders)) {}

const fs::path& FileStore::folder(FileFolder which) const {
    return which == FileFolder::Persistent ? folders_.persistent : folders_.cache;
}

FileStatus FileStore::prepare() {
    // The first folder that cannot be created ends the loop, so the cache folder is not touched
    // when the persistent one fails.
    for (FileFolder which : {FileFolder::Persistent, FileFolder::Cache}) {
        std::error_code ec;
        fs::create_directories(folder(which), ec);
        if (ec) return ioFailure("Cannot create folder", folder(which), ec.message());
        int removed = cleanTemporaries(which);
        if (removed > 0)
            Log::info("Removed " + std::to_string(removed) + " unfinished write(s) in " +
                      folder(which).string());
    }
    return FileStatus::success();
}

FileResult<fs::path> FileStore::resolve(FileFolder which, std::string_view name,
                                        NameOrigin origin) const {
    // Kept because name loses its leading slashes below, while error messages show it as it was
    // passed.
    const std::string original(name);
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    // "/" alone ends up empty and is refused here. A NUL would cut the path short once it is
    // passed to the system as a C string.
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return FileStatus::failure(FileError::BadName, "Bad file name \"" + original + "\"");
    if (origin == NameOrigin::Outside) {
        if (name.find('\\') != std::string_view::npos)
            return FileStatus::failure(FileError::BadName, "Bad file name \"" + original + "\"");
        // Whole path parts are compared, so "a/../b" is refused but "a..b" is allowed.
        for (const auto& part : fs::path(name))
            if (part == "..")
                return FileStatus::failure(FileError::BadName,
                                           "Bad file name \"" + original + "\"");
    }
    // The name must be relative by now: joining an absolute path would replace the folder instead
    // of extending it.
    return folder(which) / fs::path(name);
}

FileResult<std::vector<std::uint8_t>> FileStore::read(FileFolder which, std::string_view name,
                                                      NameOrigin origin) const {
    auto path = resolve(which, name, origin);
    // Only the status part is taken over, since the value types of the two results differ.
    if (!path) return FileStatus(path);
    int fd = ::open(path.value.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is saved at once, because building the message may change it.
        int err = errno;
        if (err == ENOENT)
            return FileStatus::failure(FileError::NotFound, "No file " + path.value.string());
        return ioFailure("Cannot open", path.value, errnoText(err));
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[64 * 1024];
    // Reads until the system reports the end, so the file's size is never asked for or relied on.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return ioFailure("Cannot read", path.value, errnoText(err));
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

// The bytes are taken as they are, with no check or conversion of the encoding.
FileResult<std::string> FileStore::readText(FileFolder which, std::string_view name,
                                            NameOrigin origin) const {
    auto bytes = read(which, name, origin);
    if (!bytes) return FileStatus(bytes);
    return std::string(bytes.value.begin(), bytes.value.end());
}

FileStatus FileStore::write(FileFolder which, std::string_view name,
                            std::span<const std::uint8_t> bytes, NameOrigin origin) const {
    auto path = resolve(which, name, origin);
    if (!path) return path;
    const fs::path target = path.value;
    const fs::path dir = target.parent_path();
    std::error_code ec;
    // mkstemp does not create folders, so a name such as "/a/b" needs "a" to exist first.
    fs::create_directories(dir, ec);
    if (ec) return ioFailure("Cannot create folder", dir, ec.message());

    // The temporary must share the target's folder: a rename is atomic only within one file
    // system.
    std::string temp = (dir / ("." + target.filename().string())).string();
    temp += kTempMarker;
    temp += "XXXXXX";
    // mkstemp replaces the six X in place, so temp holds the real name afterwards. It creates the
    // file for its owner only, and the rename carries that mode over to the target.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return ioFailure("Cannot create a temporary beside", target, errnoText(errno));
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close and unlink, which may overwrite it.
    int err = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        return ioFailure("Cannot write", target, errnoText(err));
    }
    // The temporary stays on disk on purpose, as after a real crash, for cleanTemporaries to find.
    if (interruptBeforeRename_)
        return ioFailure("Interrupted writing", target, "stopped before the rename");
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return ioFailure("Cannot replace", target, errnoText(err));
    }
    syncFolder(dir);
    return FileStatus::success();
}

FileStatus FileStore::writeText(FileFolder which, std::string_view name, std::string_view text,
                                NameOrigin origin) const {
    return write(which, name, asBytes(text), origin);
}

// A refused name, a folder and a failed lookup all count as false.
bool FileStore::exists(FileFolder which, std::string_view name, NameOrigin origin) const {
    auto path = resolve(which, name, origin);
    std::error_code ec;
    return path && fs::is_regular_file(path.value, ec);
}

FileStatus FileStore::remove(FileFolder which, std::string_view name, NameOrigin origin) const {
    auto path = resolve(which, name, origin);
    if (!path) return path;
    std::error_code ec;
    // A missing file gives false without an error, which is how NotFound is told from Io. An empty
    // folder is removed as well.
    bool removed = fs::remove(path.value, ec);
    if (ec) return ioFailure("Cannot remove", path.value, ec.message());
    if (!removed) return FileStatus::failure(FileError::NotFound, "No file " + path.value.string());
    return FileStatus::success();
}

FileStatus FileStore::rename(FileFolder which, std::string_view from, std::string_view to,
                             NameOrigin origin) const {
    auto source = resolve(which, from, origin);
    if (!source) return source;
    auto target = resolve(which, to, origin);
    if (!target) return target;
    std::error_code ec;
    if (!fs::exists(source.value, ec))
        return FileStatus::failure(FileError::NotFound, "No file " + source.value.string());
    // An error here is overwritten by the rename below, which itself fails when the target's
    // folder is missing.
    fs::create_directories(target.value.parent_path(), ec);
    fs::rename(source.value, target.value, ec);
    if (ec) return ioFailure("Cannot rename", source.value, ec.message());
    syncFolder(target.value.parent_path());
    return FileStatus::success();
}

// Holds the whole file in memory. The target is replaced as atomically as by write, and is
// untouched when reading fails.
FileStatus FileStore::copy(FileFolder which, std::string_view from, std::string_view to,
                           NameOrigin origin) const {
    auto bytes = read(which, from, origin);
    if (!bytes) return bytes;
    return write(which, to, bytes.value, origin);
}

FileResult<std::vector<std::string>> FileStore::list(FileFolder which, std::string_view subfolder,
                                                     NameOrigin origin) const {
    fs::path dir = folder(which);
    // "/" means the folder itself and is handled here, because resolve would refuse it.
    if (!subfolder.empty() && subfolder != "/") {
        auto resolved = resolve(which, subfolder, origin);
        if (!resolved) return FileStatus(resolved);
        dir = resolved.value;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return FileStatus::failure(FileError::NotFound, "No folder " + dir.string());
    std::vector<std::string> names;
    // An error ends the loop and stays in ec, so a listing cut short is reported as a failure and
    // not returned as complete.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate code, so that an entry whose type cannot be read is skipped without ending
        // the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        std::string fileName = it->path().filename().string();
        if (!isTemporaryName(fileName)) names.push_back(std::move(fileName));
    }
    if (ec) return ioFailure("Cannot list", dir, ec.message());
    std::sort(names.begin(), names.end());
    return names;
}

bool FileStore::isTemporaryName(std::string_view fileName) {
    // Both signs are required: a name with the marker but no leading dot is listed as an ordinary
    // file.
    return !fileName.empty() && fileName.front() == '.' &&
           fileName.find(kTempMarker) != std::string_view::npos;
}

int FileStore::cleanTemporaries(FileFolder which) const {
    std::error_code ec;
    if (!fs::is_directory(folder(which), ec)) return 0;
    // Paths are gathered first and deleted afterwards, so the tree does not change under the
    // iterator.
    std::vector<fs::path> stray;
    for (fs::recursive_directory_iterator it(folder(which), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && isTemporaryName(it->path().filename().string()))
            stray.push_back(it->path());
    }
    // Files that cannot be removed are passed over and not counted.
    int removed = 0;
    for (const auto& p : stray)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

}  // namespace engine
