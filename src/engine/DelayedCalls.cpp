/*
 * Keeps callbacks in a list until their clock passes the due time, then runs them from tick(). The
 * list entry owns a shared bool that its Handle only watches, so cancel() just sets it and a later
 * tick drops the entry. The frame count keeps a new call out of the tick of its own frame, even
 * with a delay of 0.
 */
#include "engine/DelayedCalls.h"

#include "engine/FrameClock.h"

namespace engine {

void DelayedCalls::Handle::cancel() {
    if (auto c = cancelled_.lock()) *c = true;
}

bool DelayedCalls::Handle::pending() const {
    auto c = cancelled_.lock();
    return c && !*c;
}

DelayedCalls::Handle DelayedCalls::add(float seconds, std::function<void()> fn, bool realtime,
                                       std::shared_ptr<ObjectLife> owner) {
    double now = realtime ? clock_.realtime : clock_.time;
    auto cancelled = std::make_shared<bool>(false);
    Handle h(cancelled);
    calls_.push_back({now + seconds, clock_.frameCount, realtime, std::move(fn), std::move(cancelled),
                      std::move(owner)});
    return h;
}

bool DelayedCalls::isDue(const Call& c) const {
    if (*c.cancelled || (c.owner && !c.owner->usable())) return true;  // due for removal
    double now = c.realtime ? clock_.realtime : clock_.time;
    return clock_.frameCount > c.addedFrame && now >= c.due;
}

void DelayedCalls::tick() {
    // Most frames nothing is due: leave the list as it is.
    bool any = false;
    for (const auto& c : calls_)
        if (isDue(c)) {
            any = true;
            break;
        }
    if (!any) return;
    std::vector<Call> due;
    std::vector<Call> keep;
    for (auto& c : calls_) {
        bool gone = *c.cancelled || (c.owner && !c.owner->usable());
        if (gone) continue;
        double now = c.realtime ? clock_.realtime : clock_.time;
        if (clock_.frameCount > c.addedFrame && now >= c.due)
            due.push_back(std::move(c));
        else
            keep.push_back(std::move(c));
    }
    // The list is settled before any callback runs, so add() or clear() from inside one can't
    // disturb the loop over due.
    calls_ = std::move(keep);
    for (auto& c : due) {
        // Checked again because an earlier callback of this batch may have cancelled this call or
        // ended its owner.
        if (*c.cancelled || (c.owner && !c.owner->usable())) continue;
        *c.cancelled = true;  // no longer pending
        c.fn();
    }
}

}  // namespace engine
