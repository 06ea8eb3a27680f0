/*
 * Connects coroutine suspension to the scheduler. An awaitable records in the routine's
 * RoutineState what it waits for, and the scheduler reads that to decide when to resume. An
 * awaited routine is started as one of its own under the parent's owner, and handles stop or
 * requeue a routine through its state.
 */
#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/FrameClock.h"
#include "engine/RoutineScheduler.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

RoutineState& stateOf(Routine::Handle h) { return *h.promise().state; }

// The frame number makes a wait last past the current frame: set on frame 100, even a wait of 0
// seconds resumes on 101 at the earliest.
void setWait(Routine::Handle h, WaitKind kind, double until) {
    RoutineState& s = stateOf(h);
    s.wait = kind;
    s.waitUntilTime = until;
    s.yieldFrame = s.scheduler->clock().frameCount;
}

}  // namespace

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the active exception's type is found. Returning normally takes the
        // coroutine to its final suspend, so the scheduler sees it as done.
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("routine stopped by exception: ") + e.what());
    } catch (...) {
        Log::error("routine stopped by unknown exception");
    }
}

bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) {
    RoutineState& ps = stateOf(parent);
    RoutineHandle h = ps.scheduler->start(std::move(child), ps.owner);
    (void)h;
    // start() records this after the child's first step, so routines started inside that step do
    // not hide the child.
    auto childState = ps.scheduler->lastStarted();
    if (!childState || childState->done) return false;  // finished in its first step
    ps.child = childState;
    setWait(parent, WaitKind::Child, 0.0);
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const { setWait(h, WaitKind::NextFrame, 0.0); }

void WaitSeconds::await_suspend(Routine::Handle h) const {
    setWait(h, WaitKind::Seconds, stateOf(h).scheduler->clock().time + seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    setWait(h, WaitKind::RealSeconds, stateOf(h).scheduler->clock().realtime + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    setWait(h, WaitKind::Until, 0.0);
    stateOf(h).predicate = std::move(predicate);
}

void WaitRestart::await_suspend(Routine::Handle h) const { setWait(h, WaitKind::Restart, 0.0); }

void WaitWhile::await_suspend(Routine::Handle h) {
    setWait(h, WaitKind::While, 0.0);
    stateOf(h).predicate = std::move(predicate);
}

bool RoutineHandle::isRunning() const {
    const RoutineState* s = live();
    return s && !s->done && !s->stopRequested;
}

void RoutineHandle::stop() {
    if (!live() || raw_->done) return;
    auto s = state_.lock();  // held while its frame goes, whatever that frees
    s->stopRequested = true;
    if (s->child) RoutineHandle(s->child).stop();
    // A frame cannot be destroyed while it executes, so a routine stopped from inside its own step
    // only carries the request until step() gets control back. Otherwise done is set first, so a
    // stop() reached from the frame's teardown returns at once.
    if (!s->running) {
        s->done = true;
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
        if (s->scheduler) s->scheduler->drop(*s);
    }
}

bool RoutineHandle::restart() {
    RoutineState* s = live();
    return s && s->scheduler && s->scheduler->requeue(*s);
}

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

}  // namespace engine
