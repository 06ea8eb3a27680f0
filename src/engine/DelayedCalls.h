#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct FrameClock;

// Calls that run after a delay of game or real time; a delay of 0 means the next frame.
// A call may carry a weak owner: it is dropped when the owner is gone.
class DelayedCalls {
public:
    class Handle {
    public:
        Handle() = default;
        explicit Handle(std::weak_ptr<bool> c) : cancelled_(std::move(c)) {}
        void cancel();
        bool pending() const;

    private:
        std::weak_ptr<bool> cancelled_;
    };

    explicit DelayedCalls(const FrameClock& clock) : clock_(clock) {}

    Handle add(float seconds, std::function<void()> fn, bool realtime,
               std::shared_ptr<ObjectLife> owner = nullptr);
    // Runs every call that is due; calls added while running wait for the next tick.
    void tick();
    void clear() { calls_.clear(); }
    std::size_t count() const { return calls_.size(); }

private:
    struct Call {
        double due;
        long long addedFrame;
        bool realtime;
        std::function<void()> fn;
        std::shared_ptr<bool> cancelled;
        std::shared_ptr<ObjectLife> owner;
    };
    // Ready to run, or cancelled / orphaned and ready to be dropped.
    bool isDue(const Call& c) const;

    const FrameClock& clock_;
    std::vector<Call> calls_;
};

}  // namespace engine
