/*
 * Hands actions from posting threads to the draining one through a single mutex-guarded list,
 * which each drain takes whole and runs in order.
 */
#include "engine/MainThreadQueue.h"

#include <exception>

#include "engine/base/Log.h"

namespace engine {

void MainThreadQueue::post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
}

std::size_t MainThreadQueue::drain() {
    std::vector<Action> run;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        // The swap lets the actions run with the lock released, so one that posts again does not
        // block on this mutex.
        run.swap(pending_);
    }
    for (auto& action : run) {
        // One failing action must not lose the ones behind it.
        try {
            action();
        } catch (const std::exception& e) {
            Log::error(std::string("main-thread action failed: ") + e.what());
        }
    }
    return run.size();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard lock(mutex_);
    pending_.clear();
}

}  // namespace engine
