/*
 * Converts between 100-ns tick counts and calendar fields, with a whole day number as the step
 * between them. fromTicks splits ticks into a day and a remainder, and toTicks checks the fields
 * and puts the two back together. The helpers count days from 1970 while ticks count from the year
 * 1, so kDaysTo1970 is added or taken off at each crossing. parse runs its result through both
 * directions to get the weekday.
 */
#include "engine/base/CalendarTime.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Floor division, so ticks before the year 1 still land on the right day.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // C++ division rounds toward zero: -1 / 10 is 0 with remainder -1, so the differing signs take
    // it down to -1.
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days from 0001-01-01 to 1970-01-01; the civil algorithms below count from 1970.
constexpr std::int64_t kDaysTo1970 = 719'162;

// Howard Hinnant's days_from_civil / civil_from_days.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years here start in March, which puts the leap day last; January and February count toward
    // the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and January month 10, so 1 March is day 0 and 1 January is (153 * 10 +
    // 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const unsigned doe = static_cast<unsigned>(z - era * 146'097);
    // The corrections take out leap days before dividing. Day 1460, a 29 February, gives 1459 /
    // 365 = 3; without them it would fall into year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

// The caller must ensure that at + count lies inside text. Signs and spaces are refused, and out
// changes only on success.
bool readDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

bool CalendarTime::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarTime::daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::int64_t CalendarTime::daysSinceEpoch(int y, int m, int d) {
    return daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDaysTo1970;
}

CalendarTime CalendarTime::fromTicks(std::int64_t ticks) {
    CalendarTime t;
    const std::int64_t days = floorDiv(ticks, kTicksPerDay);
    // Never negative, thanks to the floor: ticks of -1 give day -1 and the last tick of that day.
    std::int64_t inDay = ticks - days * kTicksPerDay;
    civilFromDays(days - kDaysTo1970, t.year, t.month, t.day);
    const std::int64_t secs = inDay / kTicksPerSecond;
    t.subTicks = inDay % kTicksPerSecond;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    // 0001-01-01 was a Monday.
    t.dayOfWeek = static_cast<int>((days % 7 + 7 + 1) % 7);
    return t;
}

bool CalendarTime::isValid() const {
    // dayOfWeek is not checked, since toTicks does not use it.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= daysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && second >= 0 && second <= 59 && subTicks >= 0 &&
           subTicks < kTicksPerSecond;
}

std::int64_t CalendarTime::toTicks() const {
    if (!isValid()) {
        Log::error("CalendarTime: invalid date " + format());
        // 0 is also the valid count for 0001-01-01T00:00:00, so the value alone does not reveal an
        // error.
        return 0;
    }
    const std::int64_t secs = static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second;
    return daysSinceEpoch(year, month, day) * kTicksPerDay + secs * kTicksPerSecond + subTicks;
}

std::optional<CalendarTime> CalendarTime::parse(std::string_view text) {
    // The length test must come first; it keeps the indexing here and in readDigits inside the
    // text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return std::nullopt;
    CalendarTime t;
    if (!readDigits(text, 0, 4, t.year) || !readDigits(text, 5, 2, t.month) ||
        !readDigits(text, 8, 2, t.day) || !readDigits(text, 11, 2, t.hour) ||
        !readDigits(text, 14, 2, t.minute) || !readDigits(text, 17, 2, t.second))
        return std::nullopt;
    if (!t.isValid()) return std::nullopt;
    // The defaulted operator== compares dayOfWeek too, so a parsed time must carry the real
    // weekday to equal one from fromTicks.
    t.dayOfWeek = fromTicks(t.toTicks()).dayOfWeek;
    return t;
}

std::string CalendarTime::format() const {
    char buf[64];
    // subTicks is left out, so parsing this text again gives the time cut to whole seconds.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute,
                  second);
    return buf;
}

}  // namespace engine
