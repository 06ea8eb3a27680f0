#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Broken-down local date and time, the game's own stand-in for time_t/tm.
// Time stamps are 64-bit counts of 100-ns ticks since 0001-01-01 00:00 local time
// on the proleptic Gregorian calendar.
struct CalendarTime {
    int year = 1;        // 1..9999
    int month = 1;       // 1..12
    int day = 1;         // 1..days in month
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..59
    int dayOfWeek = 1;   // 0 Sunday .. 6 Saturday; filled in by fromTicks, ignored by toTicks
    std::int64_t subTicks = 0;  // 100-ns ticks inside the second, 0..9,999,999

    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    static CalendarTime fromTicks(std::int64_t ticks);
    // Ticks of these fields; fields that are not valid give 0 and a logged error.
    std::int64_t toTicks() const;
    bool isValid() const;

    // "YYYY-MM-DDTHH:MM:SS" (the --now option); nullopt for anything else or an
    // impossible date.
    static std::optional<CalendarTime> parse(std::string_view text);
    std::string format() const;

    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);
    // Days from 0001-01-01 to the given date (valid fields assumed).
    static std::int64_t daysSinceEpoch(int year, int month, int day);

    bool operator==(const CalendarTime&) const = default;
};

}  // namespace engine
