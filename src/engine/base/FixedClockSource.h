#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "engine/base/ClockSource.h"

namespace engine {

// A clock that starts at a chosen local time (the --now option, tests).
// Running, it moves on with real elapsed time; pinned, it moves only by advance().
class FixedClockSource final : public ClockSource {
public:
    explicit FixedClockSource(std::int64_t startTicks, bool followRealTime = true);

    std::int64_t nowTicks() const override;

    void set(std::int64_t ticks);
    void advance(std::int64_t ticks);
    void advanceSeconds(double seconds);
    // Pinning keeps the current reading; un-pinning lets real time flow from here.
    void setFollowRealTime(bool follow);
    bool followsRealTime() const;

private:
    using Steady = std::chrono::steady_clock;
    std::int64_t readLocked() const;

    mutable std::mutex mutex_;
    std::int64_t baseTicks_;
    Steady::time_point anchor_;
    bool follow_;
};

}  // namespace engine
