/*
 * Steps routines in order over a ring of links closed by head_. start() takes the first step at
 * once; tick() walks the ring, resumes the routines that ready() accepts, and settle() then keeps,
 * parks or drops each. A routine waiting for a restart leaves the ring for parked_. requeue() only
 * notes a restart in pending_, and the move to the end happens before the next start or tick, so
 * repeated restarts cost one move. The held reference keeps a state alive while the scheduler
 * still has it.
 */
#include "engine/RoutineScheduler.h"

#include "engine/Behaviour.h"
#include "engine/base/SmallBlockAllocator.h"
#include "engine/FrameClock.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { clear(); }

void RoutineScheduler::append(RoutineLink& link) {
    link.prev = head_.prev;
    link.next = &head_;
    head_.prev->next = &link;
    head_.prev = &link;
}

void RoutineScheduler::unlink(RoutineLink& link) {
    link.prev->next = link.next;
    link.next->prev = link.prev;
    link.prev = link.next = nullptr;
}

void RoutineScheduler::forgetPending(RoutineState& s) {
    if (s.pendingSlot == RoutineState::kNotPending) return;
    // The entry is nulled rather than erased, because other routines' pendingSlot values are
    // indexes into this list.
    pending_[s.pendingSlot] = nullptr;
    s.pendingSlot = RoutineState::kNotPending;
}

void RoutineScheduler::movePendingToEnd() {
    if (pending_.empty()) return;
    for (RoutineState* s : pending_) {
        if (!s) continue;
        // A routine just taken out of the parked list has no links yet.
        if (s->prev) unlink(*s);
        append(*s);
        s->pendingSlot = RoutineState::kNotPending;
    }
    pending_.clear();
}

RoutineHandle RoutineScheduler::start(Routine routine, Behaviour* owner) {
    if (!routine.valid()) return {};
    movePendingToEnd();  // a new routine comes after those restarted before it
    auto s = std::allocate_shared<RoutineState>(SmallBlockAllocator<RoutineState>{});
    s->handle = routine.release();
    s->scheduler = this;
    s->owner = owner;
    if (owner) s->ownerLife = owner->life();
    s->handle.promise().state = s.get();
    s->held = s;
    append(*s);
    ++lineCount_;
    // The local reference keeps the state alive here even if the first step ends the routine and
    // settle() gives up held.
    settle(*s, step(*s));
    lastStarted_ = s;
    return RoutineHandle(s);
}

RoutineScheduler::After RoutineScheduler::step(RoutineState& s) {
    // The old wait is cleared before the resume, since the next co_await writes its own wait
    // during it.
    s.wait = WaitKind::None;
    s.predicate = nullptr;
    s.child.reset();
    s.running = true;
    s.handle.resume();
    s.running = false;
    if (s.handle.done() || s.stopRequested) {
        finish(s);
        return After::Done;
    }
    return s.wait == WaitKind::Restart ? After::Parked : After::Waiting;
}

void RoutineScheduler::settle(RoutineState& s, After after) {
    if (after == After::Done)
        drop(s);
    else if (after == After::Parked)
        park(s);
}

void RoutineScheduler::park(RoutineState& s) {
    forgetPending(s);
    if (s.prev) unlink(s);
    --lineCount_;
    s.parked = true;
    s.slot = parked_.size();
    parked_.push_back(&s);
}

void RoutineScheduler::unpark(RoutineState& s) {
    // The last entry fills the gap: taking A out of {A, B, C} leaves {C, B}, with C's slot set to
    // 0.
    if (s.slot + 1 != parked_.size()) {
        parked_[s.slot] = parked_.back();
        parked_[s.slot]->slot = s.slot;
    }
    parked_.pop_back();
    s.parked = false;
}

// A routine that already left both the line and the parked list matches neither branch, so
// lineCount_ goes down once per departure.
void RoutineScheduler::drop(RoutineState& s) {
    if (s.parked) {
        unpark(s);
    } else if (s.prev || s.pendingSlot != RoutineState::kNotPending) {
        forgetPending(s);
        if (s.prev) unlink(s);
        --lineCount_;
    }
    s.held.reset();  // may free s
}

void RoutineScheduler::finish(RoutineState& s) {
    s.done = true;
    if (s.child) RoutineHandle(s.child).stop();
    s.child.reset();
    s.predicate = nullptr;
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
    if (s.parked) {
        unpark(s);
        // Counted as in line from now on, though it is linked only by the next movePendingToEnd().
        ++lineCount_;
    } else if (s.pendingSlot == RoutineState::kNotPending) {
        if (pending_.empty() && s.next == &head_) return true;  // last in line already
    } else {
        if (s.pendingSlot + 1 == pending_.size()) return true;  // the last restarted already
        // Restarting A in {A, B} gives {null, B, A}, so the list keeps the order of the latest
        // restarts.
        pending_[s.pendingSlot] = nullptr;
    }
    s.pendingSlot = pending_.size();
    pending_.push_back(&s);
    return true;
}

bool RoutineScheduler::ready(const RoutineState& s) const {
    if (clock_.frameCount <= s.yieldFrame) return false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Seconds: return clock_.time >= s.waitUntilTime;
        case WaitKind::RealSeconds: return clock_.realtime >= s.waitUntilTime;
        // An empty predicate never satisfies Until, but it ends While at the first check.
        case WaitKind::Until: return s.predicate && s.predicate();
        case WaitKind::While: return !(s.predicate && s.predicate());
        case WaitKind::Child: return !s.child || s.child->done;
        case WaitKind::Restart: return false;
    }
    return true;
}

void RoutineScheduler::tick() {
    movePendingToEnd();
    // The mark ends the pass before whatever is appended during it, so a routine started by a step
    // is not visited until the next tick.
    append(mark_);
    RoutineLink* link = head_.next;
    while (link != &mark_) {
        RoutineState& s = static_cast<RoutineState&>(*link);
        After after = After::Waiting;
        if (s.pendingSlot != RoutineState::kNotPending) {
            // Restarted during this pass: its place is behind the mark already.
        } else if (s.done) {
            after = After::Done;
        } else if (s.ownerLife && !s.ownerLife->usable()) {
            finish(s);
            after = After::Done;
        } else if (ready(s)) {
            after = step(s);
        }
        // Whatever the step stopped or moved has left the line by now; s leaves after.
        link = s.next;
        settle(s, after);
    }
    unlink(mark_);
}

void RoutineScheduler::stopAllOf(const Behaviour* owner) {
    // Stopping one may stop or free others (its children, what its frame held): the line is
    // read first, then stopped in its order.
    movePendingToEnd();
    // Stopping a routine can free objects whose teardown enters this method again. Each call
    // therefore works only on the entries above its own base and trims back to it, and the loop
    // uses indexes because a nested call may grow the vector.
    const std::size_t base = stopping_.size();
    for (RoutineLink* link = head_.next; link != &head_; link = link->next) {
        // The mark is in the ring while tick() runs and stands for no routine.
        if (link == &mark_) continue;
        RoutineState& s = static_cast<RoutineState&>(*link);
        if (s.owner == owner && !s.done) stopping_.push_back(s.held);
    }
    for (std::size_t i = base; i < stopping_.size(); ++i) RoutineHandle(stopping_[i]).stop();
    stopping_.resize(base);
    // A stopped parked routine leaves the parked list at once; the last one takes its place.
    for (std::size_t i = 0; i < parked_.size();) {
        RoutineState* p = parked_[i];
        if (p->owner == owner && !p->done) RoutineHandle(p->held).stop();
        if (i < parked_.size() && parked_[i] == p) ++i;
    }
}

void RoutineScheduler::clear() {
    movePendingToEnd();
    std::vector<std::shared_ptr<RoutineState>> all;
    all.reserve(count());
    for (RoutineLink* link = head_.next; link != &head_;) {
        RoutineLink* next = link->next;
        link->prev = link->next = nullptr;
        if (link != &mark_) all.push_back(std::move(static_cast<RoutineState*>(link)->held));
        link = next;
    }
    head_.prev = head_.next = &head_;
    lineCount_ = 0;
    for (RoutineState* p : parked_) {
        p->parked = false;
        all.push_back(std::move(p->held));
    }
    parked_.clear();
    // Both lists are empty before the first frame goes, and the local vector holds the states, so
    // a frame whose teardown stops another routine finds nothing half unlinked.
    for (auto& s : all) {
        s->done = true;
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = {};
        }
    }
}

}  // namespace engine
