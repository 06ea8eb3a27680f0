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
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) { head_.prev = head_.next = &head_; }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Routine routine, Behaviour* owner);
    void tick();
    void stopAllOf(const Behaviour* owner);
    void clear();
    // See RoutineHandle::restart.
    bool requeue(RoutineState& s);
    std::size_t count() const { return lineCount_ + parked_.size(); }
    // Takes a finished or stopped routine out of the line or the parked list; internal.
    void drop(RoutineState& s);

    const FrameClock& clock() const { return clock_; }
    // The state of the routine most recently started (for child routines).
    std::shared_ptr<RoutineState> lastStarted() const { return lastStarted_.lock(); }

private:
    enum class After { Waiting, Done, Parked };

    After step(RoutineState& s);
    void settle(RoutineState& s, After after);
    bool ready(const RoutineState& s) const;
    void finish(RoutineState& s);
    void park(RoutineState& s);
    void unpark(RoutineState& s);
    void append(RoutineLink& link);
    static void unlink(RoutineLink& link);
    void forgetPending(RoutineState& s);
    void movePendingToEnd();

    const FrameClock& clock_;
    // The line, in the order routines run: a ring through head_. A pass puts mark_ at its end
    // first, so that what joins the line during the pass comes after it and waits.
    RoutineLink head_;
    RoutineLink mark_;
    // Restarted routines, in the order of their last restart: they belong at the end of the
    // line, after everything in it, and are moved there before the line is next read. A
    // routine restarted many times a frame (a brick's pulse) then moves once, not per hit.
    // A later restart or a stop empties a routine's earlier place here.
    std::vector<RoutineState*> pending_;
    std::size_t lineCount_ = 0;  // in line or pending
    // Routines in WaitRestart: out of line, they take no turn until restarted.
    std::vector<RoutineState*> parked_;
    // The routines an owner's stop is going through.
    std::vector<std::shared_ptr<RoutineState>> stopping_;
    std::weak_ptr<RoutineState> lastStarted_;
};

}  // namespace engine
