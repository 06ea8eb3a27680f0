#include "engine/RoutineScheduler.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/base/SmallBlockAllocator.h"
#include "engine/FrameClock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { clear(); }

RoutineHandle RoutineScheduler::start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    auto s = std::allocate_shared<RoutineState>(SmallBlockAllocator<RoutineState>{});
    s->handle = routine.release();
    s->scheduler = this;
    s->owner = owner;
    if (owner) s->ownerLife = owner->life();
    s->handle.promise().state = s.get();
    routines_.push_back(s);
    resume(*s);
    lastStarted_ = s;
    return RoutineHandle(s);
}

void RoutineScheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.child.reset();
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done() || s.stopRequested) finish(s);
}

void RoutineScheduler::finish(RoutineState& s) {
    s.done = true;
    if (s.child) RoutineHandle(s.child).stop();
    s.child.reset();
    if (s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

bool RoutineScheduler::ready(const RoutineState& s) const {
    if (clock_.frameCount <= s.yieldFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return clock_.time >= s.waitUntilTime;
        case WaitKind::RealSeconds: return clock_.realtime >= s.waitUntilTime;
        case WaitKind::Until: return s.predicate && s.predicate();
        case WaitKind::While: return !(s.predicate && s.predicate());
        case WaitKind::Child: return !s.child || s.child->done;
    }
    return true;
}

void RoutineScheduler::tick() {
    ticking_ = true;
    // Routines started during the pass are appended and wait for the next one; nothing is
    // removed while ticking, so walking by index over the first n is safe without a copy.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.done) continue;
        if (s.ownerLife && !s.ownerLife->usable()) {
            finish(s);
            continue;
        }
        if (ready(s)) resume(s);
    }
    ticking_ = false;
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::stopAllOf(const Behaviour* owner) {
    for (auto& s : routines_)
        if (s->owner == owner && !s->done) RoutineHandle(s).stop();
    if (!ticking_)
        std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::clear() {
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all) {
        s->done = true;
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

}  // namespace engine
