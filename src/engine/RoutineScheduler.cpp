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
    s->slot = routines_.size();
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
    if (s.handle.done() || s.stopRequested)
        finish(s);
    else if (s.wait == WaitKind::Restart)
        park(s);
}

void RoutineScheduler::park(RoutineState& s) {
    std::shared_ptr<RoutineState> held = std::move(routines_[s.slot]);
    ++vacant_;
    s.parked = true;
    s.slot = parked_.size();
    parked_.push_back(std::move(held));
    // Room in line for every routine several times over, taken while routines are made: the
    // restarts that follow (many a frame) then neither grow the line nor squeeze it often.
    const std::size_t room = 4 * count();
    if (routines_.capacity() < room) routines_.reserve(2 * room);
}

std::shared_ptr<RoutineState> RoutineScheduler::unpark(RoutineState& s) {
    std::shared_ptr<RoutineState> held = std::move(parked_[s.slot]);
    if (s.slot + 1 != parked_.size()) {
        parked_[s.slot] = std::move(parked_.back());
        parked_[s.slot]->slot = s.slot;
    }
    parked_.pop_back();
    s.parked = false;
    return held;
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

bool RoutineScheduler::requeue(RoutineState& s) {
    if (s.done || s.stopRequested || s.running || s.scheduler != this) return false;
    if (s.wait != WaitKind::NextFrame && s.wait != WaitKind::Restart) return false;
    s.wait = WaitKind::NextFrame;
    s.yieldFrame = clock_.frameCount;
    if (!s.parked && s.slot + 1 == routines_.size()) return true;  // last in line already
    // Empty slots are squeezed out before the list would have to grow for them; it grows
    // only when that leaves it more than half full.
    if (!ticking_ && routines_.size() == routines_.capacity()) {
        compact();
        if (routines_.size() * 2 > routines_.capacity()) routines_.reserve(routines_.capacity() * 2);
    }
    std::shared_ptr<RoutineState> moved;
    if (s.parked) {
        moved = unpark(s);
    } else {
        moved = std::move(routines_[s.slot]);
        ++vacant_;
    }
    s.slot = routines_.size();
    routines_.push_back(std::move(moved));
    return true;
}

void RoutineScheduler::compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState>& s = routines_[i];
        if (!s || s->done) continue;
        if (kept != i) {
            s->slot = kept;
            routines_[kept] = std::move(s);
        }
        ++kept;
    }
    routines_.resize(kept);
    vacant_ = 0;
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
        case WaitKind::Restart: return false;
    }
    return true;
}

void RoutineScheduler::tick() {
    ticking_ = true;
    // Routines started during the pass are appended and wait for the next one; nothing is
    // removed while ticking, so walking by index over the first n is safe without a copy.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        if (!routines_[i]) continue;  // requeued further on
        RoutineState& s = *routines_[i];
        if (s.done) continue;
        if (s.ownerLife && !s.ownerLife->usable()) {
            finish(s);
            continue;
        }
        if (ready(s)) resume(s);
    }
    ticking_ = false;
    compact();
}

void RoutineScheduler::stopAllOf(const Behaviour* owner) {
    for (auto& s : routines_)
        if (s && s->owner == owner && !s->done) RoutineHandle(s).stop();
    // A stopped parked routine leaves the parked list at once; the last one takes its place.
    for (std::size_t i = 0; i < parked_.size();) {
        const RoutineState* p = parked_[i].get();
        if (p->owner == owner && !p->done) RoutineHandle(parked_[i]).stop();
        if (i < parked_.size() && parked_[i].get() == p) ++i;
    }
    if (!ticking_) compact();
}

void RoutineScheduler::clear() {
    auto all = std::move(routines_);
    routines_.clear();
    vacant_ = 0;
    for (auto& s : parked_) all.push_back(std::move(s));
    parked_.clear();
    for (auto& s : all) {
        if (!s) continue;
        s->done = true;
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

}  // namespace engine
