/*
 * Ages the hold on one effect id and erases it from the caller's set.
 */
#include "framework/sound/SoundHoldTimer.h"

namespace Net::Orvane::Halcyx {

bool SoundHoldTimer::Step(float unscaledDeltaTime, std::unordered_set<int>& holding) {
    // An ended timer must not touch the set, which may already hold the same id again.
    if (ended_) return false;
    if (started_)
        elapsed_ += unscaledDeltaTime;
    else
        started_ = true;
    if (elapsed_ >= period_) {
        holding.erase(id_);
        ended_ = true;
    }
    return !ended_;
}

}  // namespace Net::Orvane::Halcyx
