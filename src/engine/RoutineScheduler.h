#pragma once

#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace engine {

struct FrameClock;

// Runs the engine's routines: starts them (first step at once) and resumes each once per
// frame when its wait is over. Routines started during a pass wait for the next pass.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle start(Routine routine, Behaviour* owner);
    void tick();
    void stopAllOf(const Behaviour* owner);
    void clear();
    // See RoutineHandle::restart.
    bool requeue(RoutineState& s);
    std::size_t count() const { return routines_.size() - vacant_ + parked_.size(); }
    // Takes a parked routine out of the parked list (see WaitRestart); internal.
    std::shared_ptr<RoutineState> unpark(RoutineState& s);

    const FrameClock& clock() const { return clock_; }
    // The state of the routine most recently started (for child routines).
    std::shared_ptr<RoutineState> lastStarted() const { return lastStarted_.lock(); }

private:
    void resume(RoutineState& s);
    bool ready(const RoutineState& s) const;
    void finish(RoutineState& s);
    void compact();
    void park(RoutineState& s);

    const FrameClock& clock_;
    // In the order they run; a requeued routine leaves an empty slot behind until the next
    // compaction.
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::size_t vacant_ = 0;
    // Routines in WaitRestart: out of line, they take no turn until restarted.
    std::vector<std::shared_ptr<RoutineState>> parked_;
    std::weak_ptr<RoutineState> lastStarted_;
    bool ticking_ = false;
};

}  // namespace engine
