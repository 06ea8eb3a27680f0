/*
 * Checks the conversion between calendar fields and ticks, and the process-wide clock built on it.
 * Ticks count from the start of year 1, and the calendar tests go from fields to ticks and back,
 * across leap days and midnights. The clock tests swap the source behind WallClock: a fixed one
 * that stands still or follows real time, or the system's local time. Since that source is shared,
 * the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/base/CalendarTime.h"
#include "engine/base/FixedClockSource.h"
#include "engine/base/Log.h"
#include "engine/base/SystemClockSource.h"
#include "engine/base/WallClock.h"

using engine::CalendarTime;
using engine::WallClock;

namespace {

constexpr std::int64_t kSecond = WallClock::kTicksPerSecond;
constexpr std::int64_t kDay = WallClock::kTicksPerDay;

// Fills the fields without checking them, so it can also build impossible dates such as 29
// February 2023. The weekday is left alone, which is why tests compare it with a literal.
CalendarTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    CalendarTime t;
    t.year = y; t.month = mo; t.day = d; t.hour = h; t.minute = mi; t.second = s;
    return t;
}

}  // namespace

// Expected ticks and weekdays were computed with an independent calendar library.
TEST(CalendarTime, KnownDatesMapToTicksAndWeekdays) {
    struct Case { CalendarTime fields; std::int64_t ticks; int dayOfWeek; };
    // The Unix epoch is 719162 days after the first row: 719162 * 86400 s * 10,000,000 ticks =
    // 621355968000000000. Weekdays count from Sunday as 0, so that Thursday gives 4.
    const Case cases[] = {
        {at(1, 1, 1), 0, 1},
        {at(1970, 1, 1), 621355968000000000, 4},
        {at(2000, 1, 1), 630822816000000000, 6},
        {at(2024, 2, 29, 12, 34, 56), 638448068960000000, 4},
        {at(1900, 3, 1), 599317056000000000, 4},
        {at(9999, 12, 31, 23, 59, 59), 3155378975990000000, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.format());
        EXPECT_EQ(c.fields.toTicks(), c.ticks);
        CalendarTime back = CalendarTime::fromTicks(c.ticks);
        EXPECT_EQ(back.format(), c.fields.format());
        EXPECT_EQ(back.dayOfWeek, c.dayOfWeek);
        EXPECT_EQ(back.subTicks, 0);
    }
}

TEST(CalendarTime, StepsAcrossMidnightMonthAndYearEnds) {
    struct Case { CalendarTime before; std::int64_t step; const char* after; };
    const Case cases[] = {
        {at(2023, 12, 31, 23, 59, 59), kSecond, "2024-01-01T00:00:00"},
        {at(2024, 2, 28, 23, 59, 59), kSecond, "2024-02-29T00:00:00"},   // leap year
        {at(2023, 2, 28, 23, 59, 59), kSecond, "2023-03-01T00:00:00"},
        {at(1900, 2, 28), kDay, "1900-03-01T00:00:00"},                  // century, not leap
        {at(2000, 2, 28), kDay, "2000-02-29T00:00:00"},                  // 400-year leap
        {at(2024, 4, 30, 23, 59, 59), kSecond, "2024-05-01T00:00:00"},
        {at(2024, 1, 1), -1, "2023-12-31T23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.format());
        EXPECT_EQ(CalendarTime::fromTicks(c.before.toTicks() + c.step).format(), c.after);
    }
    // The formatted text stops at whole seconds, so the tick before midnight reads 23:59:59 and
    // the remaining 9,999,999 ticks show up in subTicks.
    CalendarTime lastTick = CalendarTime::fromTicks(at(2024, 1, 1).toTicks() - 1);
    EXPECT_EQ(lastTick.subTicks, kSecond - 1);
}

TEST(CalendarTime, MidnightOfADay) {
    const std::int64_t march1 = at(2024, 3, 1).toTicks();
    // A midnight belongs to the day it starts, so it maps to itself, while one tick earlier falls
    // back a whole day.
    EXPECT_EQ(WallClock::midnightOf(march1), march1);
    EXPECT_EQ(WallClock::midnightOf(march1 - 1), at(2024, 2, 29).toTicks());
    EXPECT_EQ(WallClock::midnightOf(at(2024, 2, 29, 23, 59, 59).toTicks() + 9'999'999),
              at(2024, 2, 29).toTicks());
}

TEST(CalendarTime, ParsesOnlyTheNowOptionFormat) {
    auto good = CalendarTime::parse("2024-02-29T07:08:09");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->toTicks(), at(2024, 2, 29, 7, 8, 9).toTicks());
    EXPECT_EQ(good->dayOfWeek, 4);
    // The strings cover dates that do not exist, hours and minutes out of range, a month without
    // padding, a wrong separator, a trailing character, year zero, empty text, and letters laid
    // out with the right length and separators.
    for (const char* bad : {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00",
                            "2024-01-01T24:00:00", "2024-01-01T00:60:00", "2024-1-01T00:00:00",
                            "2024-01-01 00:00:00", "2024-01-01T00:00:00Z", "0000-01-01T00:00:00",
                            "", "abcd-ef-ghTij:kl:mn"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(CalendarTime::parse(bad));
    }
}

TEST(CalendarTime, InvalidFieldsGiveZeroAndAnError) {
    engine::LogCapture capture;
    // Zero is also the valid result for 1 January of year 1, so the logged error is what marks the
    // failure.
    EXPECT_EQ(at(2023, 2, 29).toTicks(), 0);
    EXPECT_EQ(capture.errors().size(), 1u);
}

class WallClockTest : public ::testing::Test {
protected:
    // Without this, a fixed clock installed by one test would still be running in the next.
    void TearDown() override { WallClock::reset(); }
};

TEST_F(WallClockTest, PinnedFixedClockMovesOnlyWhenAdvanced) {
    const std::int64_t start = at(2024, 2, 29, 23, 59, 59).toTicks();
    // Passing false pins the clock, so the sleep below must leave the reading unchanged.
    auto fixed = WallClock::useFixed(start, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(WallClock::nowTicks(), start);
    EXPECT_EQ(WallClock::todayMidnightTicks(), at(2024, 2, 29).toTicks());
    // One second from 23:59:59 on 29 February reaches 1 March, so the midnight of today has to
    // move as well.
    fixed->advanceSeconds(1.0);
    EXPECT_EQ(WallClock::now().format(), "2024-03-01T00:00:00");
    EXPECT_EQ(WallClock::todayMidnightTicks(), at(2024, 3, 1).toTicks());
    fixed->set(at(2030, 1, 1).toTicks());
    EXPECT_EQ(WallClock::nowTicks(), at(2030, 1, 1).toTicks());
}

TEST_F(WallClockTest, NowOptionStartsAClockThatFollowsRealTime) {
    ASSERT_TRUE(WallClock::useFixedNow("2031-12-31T23:59:58"));
    const std::int64_t start = at(2031, 12, 31, 23, 59, 58).toTicks();
    std::int64_t first = WallClock::nowTicks();
    EXPECT_GE(first, start);
    // The five seconds leave room for a slow machine between starting the clock and reading it.
    EXPECT_LT(first, start + 5 * kSecond);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asks for 15 ms of the 20 ms slept, which leaves some slack for timing.
    EXPECT_GE(WallClock::nowTicks() - first, 15 * WallClock::kTicksPerMillisecond);

    // Pinning freezes the reading where it is.
    auto fixed = std::dynamic_pointer_cast<engine::FixedClockSource>(WallClock::source());
    ASSERT_TRUE(fixed);
    fixed->setFollowRealTime(false);
    std::int64_t pinned = WallClock::nowTicks();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(WallClock::nowTicks(), pinned);
}

TEST_F(WallClockTest, BadNowOptionIsLoggedAndKeepsTheClock) {
    auto fixed = WallClock::useFixed(at(2024, 5, 5).toTicks(), false);
    engine::LogCapture capture;
    EXPECT_FALSE(WallClock::useFixedNow("tomorrow"));
    EXPECT_TRUE(capture.contains("YYYY-MM-DDTHH:MM:SS"));
    // The same source object must still be installed, not merely one that shows the same time.
    EXPECT_EQ(WallClock::source(), fixed);
}

TEST_F(WallClockTest, SystemClockIsLocalTime) {
    const char* oldTz = std::getenv("TZ");
    std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC-9", 1);  // nine hours east, no daylight saving
    ::tzset();
    const std::int64_t utcTicks = 621355968000000000 + static_cast<std::int64_t>(std::time(nullptr)) * kSecond;
    // Read while the changed zone is in force. The old zone is put back before the result is
    // checked.
    const std::int64_t local = engine::SystemClockSource().nowTicks();
    if (oldTz) ::setenv("TZ", saved.c_str(), 1); else ::unsetenv("TZ");
    ::tzset();
    // The expected gap is 9 * 3600 s. The tolerance of two seconds covers std::time dropping the
    // fraction and the moment that passes between the two readings.
    EXPECT_NEAR(static_cast<double>(local - utcTicks), 9.0 * 3600 * kSecond, 2.0 * kSecond);

    WallClock::reset();
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::SystemClockSource>(WallClock::source()));
}
