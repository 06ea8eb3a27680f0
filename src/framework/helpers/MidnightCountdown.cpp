/*
 * Works out the ticks to the next midnight and formats them as a countdown.
 */
#include "framework/helpers/MidnightCountdown.h"

#include "engine/base/CalendarTime.h"
#include "engine/base/WallClock.h"
#include "framework/localization/CompositeFormat.h"

namespace Trelix6 {

using engine::CalendarTime;

std::int64_t MidnightCountdown::SecondsLeft(std::int64_t nowTicks) {
    const CalendarTime now = CalendarTime::fromTicks(nowTicks);
    // Adding 1 to the day number carries over month and year ends: 31 December leads to 1 January.
    const std::int64_t tomorrow = (CalendarTime::daysSinceEpoch(now.year, now.month, now.day) + 1) * CalendarTime::kTicksPerDay;
    return (tomorrow - nowTicks) / CalendarTime::kTicksPerSecond;
}

std::string MidnightCountdown::Text(std::int64_t nowTicks) {
    const std::int64_t s = SecondsLeft(nowTicks);
    const std::int64_t hours = s / 3600;
    // At 22:58:50, s is 3670: 1 hour, 61 - 60 = 1 minute and 10 seconds, so "01:01:10". Midnight
    // itself gives "24:00:00".
    return Net::Orvane::Localization::CompositeFormat::Text(kFormat, {hours, s / 60 - hours * 60, s % 60});
}

std::int64_t MidnightCountdown::SecondsLeft() { return SecondsLeft(engine::WallClock::nowTicks()); }

std::string MidnightCountdown::Text() { return Text(engine::WallClock::nowTicks()); }

}  // namespace Trelix6
