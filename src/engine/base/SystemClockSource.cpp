/*
 * Turns the system clock's nanoseconds since the epoch into local calendar fields, then into ticks
 * of 100 ns.
 */
#include "engine/base/SystemClockSource.h"

#include <chrono>
#include <ctime>

#include "engine/base/CalendarTime.h"

namespace engine {

std::int64_t SystemClockSource::nowTicks() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    std::int64_t seconds = sinceEpoch / 1'000'000'000;
    std::int64_t nanos = sinceEpoch % 1'000'000'000;
    // Division truncates toward zero, so times before the epoch need a borrow: -1 ns gives seconds
    // 0 and nanos -1, which becomes second -1 with 999,999,999 ns, keeping subTicks within 0 to
    // 9,999,999.
    if (nanos < 0) {
        nanos += 1'000'000'000;
        --seconds;
    }
    const std::time_t whole = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&whole, &local);
    CalendarTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second folds into :59
    t.subTicks = nanos / 100;
    return t.toTicks();
}

}  // namespace engine
