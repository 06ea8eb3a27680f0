/*
 * Resolves resource names to files under a root and loads them directly or through one worker
 * thread. Both routes use read(), which returns a resource or an error text and leaves logging to
 * load() or pump(). loadAsync() places one shared Pending in two queues: toRead_ feeds the worker,
 * and pending_ holds it until pump() delivers the result. mutex_ guards both queues, and callbacks
 * run outside it.
 */
#include "engine/base/ResourceStore.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The empty extension comes first, so an exact file name wins. As Text, "MapData/3" tries
// MapData/3, then MapData/3.txt, then MapData/3.json.
std::vector<std::string_view> extensionsFor(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Bytes: return {"", ".bin"};
        case ResourceKind::Text: return {"", ".txt", ".json"};
        case ResourceKind::Json: return {"", ".json"};
    }
    return {""};
}

// Resource paths come from data tables, so they may not climb out of the root.
std::optional<fs::path> relativePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // Leading slashes are already stripped, since joining an absolute path to the root would
    // replace the root. Backslashes are refused because they separate directories on some
    // platforms.
    if (path.empty() || path.find('\0') != std::string_view::npos ||
        path.find('\\') != std::string_view::npos)
        return std::nullopt;
    fs::path rel(path);
    // Whole components are compared, so "a/../b" is refused while "a..b" is an ordinary name.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    return rel;
}

// An empty file gives an empty vector; nullopt means it could not be opened or read.
std::optional<std::vector<std::uint8_t>> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

ResourceStore::ResourceStore(fs::path root) : root_(std::move(root)) {}

ResourceStore::~ResourceStore() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep. The join waits for a read in progress;
        // requests still queued are dropped and their callbacks do not run.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

fs::path ResourceStore::defaultRoot(const fs::path& fallback) {
    const char* env = std::getenv("TRELIX_ASSETS");
    if (env && *env) return env;
    return fallback;
}

std::optional<fs::path> ResourceStore::locate(std::string_view path, ResourceKind kind) const {
    auto rel = relativePath(path);
    if (!rel) return std::nullopt;
    for (std::string_view ext : extensionsFor(kind)) {
        fs::path candidate = root_ / rel.value();
        // Appends to the file name instead of adding a path component, so "a.v2" becomes
        // "a.v2.bin".
        candidate += ext;
        std::error_code ec;
        // The error_code overload treats an inaccessible path as no match instead of throwing.
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

ResourceStore::Loaded ResourceStore::read(std::string_view path, ResourceKind kind) const {
    const std::string name(path);
    // Checked here as well as in locate() so that a malformed path and a missing file get
    // different messages.
    if (!relativePath(path)) return {nullptr, "Bad resource path \"" + name + "\""};
    auto file = locate(path, kind);
    if (!file) return {nullptr, "Resource not found: " + name};
    auto bytes = readFile(*file);
    if (!bytes) return {nullptr, "Resource not readable: " + file->string()};
    auto resource = std::make_shared<Resource>();
    resource->path = name;
    resource->file = *file;
    resource->kind = kind;
    resource->bytes = std::move(*bytes);
    if (kind == ResourceKind::Json) {
        // Malformed JSON gives a discarded value rather than an exception, so this failure takes
        // the same error route as the others, also on the worker thread.
        resource->json = nlohmann::json::parse(resource->bytes.begin(), resource->bytes.end(), nullptr, false);
        if (resource->json.is_discarded()) return {nullptr, "Resource is not valid JSON: " + name};
    }
    return {std::move(resource), {}};
}

std::shared_ptr<const Resource> ResourceStore::load(std::string_view path, ResourceKind kind) const {
    Loaded loaded = read(path, kind);
    if (!loaded.resource) Log::error(loaded.error);
    return loaded.resource;
}

std::optional<std::vector<std::uint8_t>> ResourceStore::loadBytes(std::string_view path) const {
    auto r = load(path, ResourceKind::Bytes);
    if (!r) return std::nullopt;
    return r->bytes;
}

std::optional<std::string> ResourceStore::loadText(std::string_view path) const {
    auto r = load(path, ResourceKind::Text);
    if (!r) return std::nullopt;
    return std::string(r->text());
}

std::optional<nlohmann::json> ResourceStore::loadJson(std::string_view path) const {
    auto r = load(path, ResourceKind::Json);
    if (!r) return std::nullopt;
    return r->json;
}

std::shared_ptr<ResourceRequest> ResourceStore::loadAsync(std::string_view path, ResourceKind kind,
                                                          Completion onComplete) {
    auto pending = std::make_shared<Pending>();
    pending->request = std::make_shared<ResourceRequest>(std::string(path), kind);
    pending->onComplete = std::move(onComplete);
    {
        // Both queues are filled under one lock, so the worker cannot take a request that pump()
        // does not yet know about.
        std::lock_guard lock(mutex_);
        pending_.push_back(pending);
        toRead_.push_back(pending);
        startWorker();
    }
    wake_.notify_one();
    return pending->request;
}

// The caller must hold mutex_. The thread is created on the first asynchronous request, so a store
// used only synchronously never starts one.
void ResourceStore::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

void ResourceStore::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !toRead_.empty(); });
        if (stopping_) return;
        auto next = toRead_.front();
        toRead_.pop_front();
        // Covers the time when toRead_ is already empty but its last file is still being read;
        // without it waitForReads() would return too early.
        reading_ = true;
        // File reading and parsing happen unlocked, so loadAsync() and pump() are not stalled by a
        // slow file.
        lock.unlock();
        Loaded loaded = read(next->request->path(), next->request->kind());
        lock.lock();
        next->loaded = std::move(loaded.resource);
        next->error = std::move(loaded.error);
        next->read = true;
        // Atomic because progress() reads it without taking the mutex.
        next->request->read_ = true;
        reading_ = false;
        if (toRead_.empty()) readsDone_.notify_all();
    }
}

void ResourceStore::waitForReads() {
    std::unique_lock lock(mutex_);
    readsDone_.wait(lock, [this] { return stopping_ || (toRead_.empty() && !reading_); });
}

void ResourceStore::pump() {
    std::vector<std::shared_ptr<Pending>> finished;
    // Waits before locking, because waitForReads() takes the same non-recursive mutex.
    if (completeOnNextPump_ && !held_) waitForReads();
    {
        std::lock_guard lock(mutex_);
        if (held_ || pending_.empty()) return;
        for (auto it = pending_.begin(); it != pending_.end();) {
            // Unread requests stay queued for a later pump. The single worker reads in request
            // order, so finished ones are delivered in that order too.
            if ((*it)->read) {
                finished.push_back(*it);
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The lock is released by now, so a callback may call loadAsync() or pendingCount() without
    // deadlock. The result and done flag are set before the callback sees the request.
    for (auto& task : finished) {
        ResourceRequest& request = *task->request;
        request.result_ = std::move(task->loaded);
        request.done_ = true;
        if (!request.result_) Log::error(task->error);
        if (!task->onComplete) continue;
        // One throwing callback must not keep the rest of the batch, already removed from
        // pending_, from completing.
        try {
            task->onComplete(request);
        } catch (const std::exception& e) {
            Log::error("Resource completion for \"" + request.path() + "\" failed: " + e.what());
        }
    }
}

void ResourceStore::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void ResourceStore::release() {
    std::lock_guard lock(mutex_);
    held_ = false;
}

// Includes loads already read but not yet delivered by pump().
std::size_t ResourceStore::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
