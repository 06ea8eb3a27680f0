/*
 * Holds one time source for the whole process and derives dates and day starts from it. Each
 * reading asks the installed source, so a swap takes effect from the next call.
 */
#include "engine/base/WallClock.h"

#include <mutex>
#include <string>

#include "engine/base/FixedClockSource.h"
#include "engine/base/Log.h"
#include "engine/base/SystemClockSource.h"

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<ClockSource> source = std::make_shared<SystemClockSource>();
};

// Built on first use, so the clock also works when called during static initialisation elsewhere.
ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

// Returns a shared copy, so the lock is released before the source is asked for the time and a
// swapped-out source lives until its reader is done.
std::shared_ptr<ClockSource> WallClock::source() {
    std::lock_guard lock(state().mutex);
    return state().source;
}

void WallClock::setSource(std::shared_ptr<ClockSource> source) {
    if (!source) source = std::make_shared<SystemClockSource>();
    std::lock_guard lock(state().mutex);
    state().source = std::move(source);
}

std::int64_t WallClock::nowTicks() { return source()->nowTicks(); }

CalendarTime WallClock::now() { return CalendarTime::fromTicks(nowTicks()); }

std::int64_t WallClock::midnightOf(std::int64_t ticks) {
    std::int64_t rem = ticks % kTicksPerDay;
    // Rounds down for negative ticks too: -1 gives a remainder of kTicksPerDay - 1 and so the
    // midnight at -kTicksPerDay.
    if (rem < 0) rem += kTicksPerDay;
    return ticks - rem;
}

std::int64_t WallClock::todayMidnightTicks() { return midnightOf(nowTicks()); }

std::shared_ptr<FixedClockSource> WallClock::useFixed(std::int64_t ticks, bool followRealTime) {
    auto fixed = std::make_shared<FixedClockSource>(ticks, followRealTime);
    setSource(fixed);
    return fixed;
}

bool WallClock::useFixedNow(std::string_view text) {
    auto parsed = CalendarTime::parse(text);
    if (!parsed) {
        Log::error("--now expects YYYY-MM-DDTHH:MM:SS, got \"" + std::string(text) + "\"");
        return false;
    }
    useFixed(parsed->toTicks(), true);
    return true;
}

void WallClock::reset() { setSource(nullptr); }

}  // namespace engine
