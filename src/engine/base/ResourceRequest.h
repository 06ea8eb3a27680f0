#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/base/Resource.h"

namespace engine {

class ResourceStore;

// An asynchronous resource load. It becomes done only inside ResourceStore::pump() on
// the caller's thread; a missing resource is done with a null result.
class ResourceRequest {
public:
    ResourceRequest(std::string path, ResourceKind kind) : path_(std::move(path)), kind_(kind) {}

    const std::string& path() const { return path_; }
    ResourceKind kind() const { return kind_; }
    bool isDone() const { return done_; }
    // 0 while queued, 0.9 once read but not yet completed, 1 when done.
    float progress() const { return done_ ? 1.0f : (read_.load() ? 0.9f : 0.0f); }
    // Null until done, and null when done for a resource that could not be loaded.
    const std::shared_ptr<const Resource>& result() const { return result_; }

private:
    friend class ResourceStore;

    std::string path_;
    ResourceKind kind_;
    std::atomic<bool> read_{false};
    bool done_ = false;
    std::shared_ptr<const Resource> result_;
};

}  // namespace engine
