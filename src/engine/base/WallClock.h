#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/base/CalendarTime.h"
#include "engine/base/ClockSource.h"

namespace engine {

class FixedClockSource;

// The process-wide local wall clock. Reads the system clock unless a test or the
// --now option swapped in another source; reset() goes back to the system clock.
class WallClock {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = CalendarTime::kTicksPerSecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = CalendarTime::kTicksPerDay;

    static std::int64_t nowTicks();
    static CalendarTime now();
    // Ticks of today's local midnight: the day stamp every daily rule compares with.
    static std::int64_t todayMidnightTicks();
    static std::int64_t midnightOf(std::int64_t ticks);

    static std::shared_ptr<ClockSource> source();
    static void setSource(std::shared_ptr<ClockSource> source);
    // Installs a fixed clock starting at `ticks` and returns it for the caller to steer.
    static std::shared_ptr<FixedClockSource> useFixed(std::int64_t ticks, bool followRealTime);
    // The --now YYYY-MM-DDTHH:MM:SS option: false (and a logged error) for bad text,
    // leaving the current source in place.
    static bool useFixedNow(std::string_view text);
    static void reset();
};

}  // namespace engine
