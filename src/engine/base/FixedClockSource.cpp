/*
 * Gives the time as a base tick count plus, while following real time, the steady time passed
 * since an anchor. Changing the base or the mode goes through one mutex, so a reading never mixes
 * old and new values. readLocked expects that mutex to be held already.
 */
#include "engine/base/FixedClockSource.h"

#include <cmath>

#include "engine/base/CalendarTime.h"

namespace engine {

FixedClockSource::FixedClockSource(std::int64_t startTicks, bool followRealTime)
    : baseTicks_(startTicks), anchor_(Steady::now()), follow_(followRealTime) {}

std::int64_t FixedClockSource::readLocked() const {
    if (!follow_) return baseTicks_;
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now() - anchor_);
    // 100 ns make one tick: 1,550 ns give 15.
    return baseTicks_ + elapsed.count() / 100;
}

std::int64_t FixedClockSource::nowTicks() const {
    std::lock_guard lock(mutex_);
    return readLocked();
}

void FixedClockSource::set(std::int64_t ticks) {
    std::lock_guard lock(mutex_);
    baseTicks_ = ticks;
    anchor_ = Steady::now();
}

void FixedClockSource::advance(std::int64_t ticks) {
    std::lock_guard lock(mutex_);
    // The anchor stays, so time already elapsed still counts.
    baseTicks_ += ticks;
}

void FixedClockSource::advanceSeconds(double seconds) {
    advance(static_cast<std::int64_t>(std::llround(seconds * CalendarTime::kTicksPerSecond)));
}

void FixedClockSource::setFollowRealTime(bool follow) {
    std::lock_guard lock(mutex_);
    if (follow == follow_) return;
    // Must come before the anchor and mode change, or the elapsed time would be lost.
    baseTicks_ = readLocked();
    anchor_ = Steady::now();
    follow_ = follow;
}

bool FixedClockSource::followsRealTime() const {
    std::lock_guard lock(mutex_);
    return follow_;
}

}  // namespace engine
