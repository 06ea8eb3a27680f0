#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from any thread (platform callbacks, worker threads).
// post() may be called from anywhere; drain() runs on the main thread at one fixed point
// of the frame, in posting order. Actions posted while draining wait for the next drain.
class MainThreadQueue {
public:
    using Action = std::function<void()>;

    void post(Action action);
    // Runs every action posted before the call; returns how many ran.
    std::size_t drain();
    std::size_t pendingCount() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Action> pending_;
};

}  // namespace engine
