#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/base/Resource.h"
#include "engine/base/ResourceRequest.h"

namespace engine {

// The game's resources, read from the built assets folder. A resource path such as
// "MapData/3" names <root>/MapData/3 or, failing that, the same path with the kind's
// extension (see ResourceKind): MessagePack data lives in ".bin" files, JSON in ".json".
// Paths may not leave the root. A missing or unreadable resource is a null result and a
// logged error.
//
// Asynchronous loads read on a worker thread; they complete (and their callbacks run)
// only in pump(), which the frame loop calls once per frame on the main thread.
class ResourceStore {
public:
    using Completion = std::function<void(const ResourceRequest&)>;

    explicit ResourceStore(std::filesystem::path root);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // $TRELIX_ASSETS when set and not empty, else `fallback`.
    static std::filesystem::path defaultRoot(const std::filesystem::path& fallback);

    const std::filesystem::path& root() const { return root_; }

    std::shared_ptr<const Resource> load(std::string_view path, ResourceKind kind) const;
    std::optional<std::vector<std::uint8_t>> loadBytes(std::string_view path) const;
    std::optional<std::string> loadText(std::string_view path) const;
    std::optional<nlohmann::json> loadJson(std::string_view path) const;
    // The file a path would load from, without reading it.
    std::optional<std::filesystem::path> locate(std::string_view path, ResourceKind kind) const;

    std::shared_ptr<ResourceRequest> loadAsync(std::string_view path, ResourceKind kind,
                                               Completion onComplete = {});
    // Completes every load whose file has been read, in request order, unless held.
    void pump();
    // While held, pump() completes nothing (tests watch the not-yet-done state).
    void hold();
    void release();
    // Blocks until the worker has read every queued request.
    void waitForReads();
    // Headless and scripted runs: every load completes at the first pump() after its
    // request, however busy the machine, so a run replays frame for frame.
    void setCompleteOnNextPump(bool on) { completeOnNextPump_ = on; }
    std::size_t pendingCount() const;

private:
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        Completion onComplete;
        std::shared_ptr<const Resource> loaded;
        std::string error;
        bool read = false;
    };
    struct Loaded {
        std::shared_ptr<const Resource> resource;
        std::string error;
    };

    Loaded read(std::string_view path, ResourceKind kind) const;
    void startWorker();
    void workerLoop();

    std::filesystem::path root_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable readsDone_;
    std::deque<std::shared_ptr<Pending>> pending_;  // request order
    std::deque<std::shared_ptr<Pending>> toRead_;
    bool held_ = false;
    bool completeOnNextPump_ = false;
    bool stopping_ = false;
    bool reading_ = false;
    std::thread worker_;
};

}  // namespace engine
