/*
 * Runs tables of format, argument and expected text through CompositeFormat::Format, then checks
 * the countdown text to the next midnight. Format's optional result tells a refused format from
 * text that comes out empty, a difference that Text drops. The countdown tests either pass in tick
 * counts built by At or install a fixed wall clock, which is set through static calls and has to
 * be reset afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/CalendarTime.h"
#include "engine/base/FixedClockSource.h"
#include "engine/base/WallClock.h"
#include "framework/helpers/MidnightCountdown.h"
#include "framework/localization/CompositeFormat.h"

using Net::Orvane::Localization::CompositeFormat;
using Net::Orvane::Localization::FormatArg;

namespace {

struct FormatCase {
    const char* format;
    FormatArg arg;
    // nullopt expects Format to refuse the row, while an empty string expects success with no
    // characters, as {0:#} gives for 0.
    std::optional<std::string> want;
};

TEST(NumberFormatTest, ThePanelsFormats) {
    // With two sections zero uses the first, so 0 gives +0. The plus sign stands outside the
    // braces and survives the empty negative section, hence the bare + for -40. D02 pads digits,
    // not characters: -5 becomes -05.
    const std::vector<FormatCase> cases = {
        // the gain label: grouped, the negative section empty
        {"+{0:#,##0;''}", std::int64_t{1500}, "+1,500"},
        {"+{0:#,##0;''}", std::int64_t{7}, "+7"},
        {"+{0:#,##0;''}", std::int64_t{1234567890123}, "+1,234,567,890,123"},
        {"+{0:#,##0;''}", std::int64_t{0}, "+0"},
        {"+{0:#,##0;''}", std::int64_t{-40}, "+"},
        {"{0:D02}", std::int64_t{5}, "05"},
        {"{0:D02}", std::int64_t{123}, "123"},
        {"{0:D02}", std::int64_t{-5}, "-05"},
        {"x{0}", std::int64_t{20}, "x20"},
        {"{0}", std::int64_t{1234567}, "1234567"},
        {"{0:#,##0}", std::int64_t{1234567}, "1,234,567"},
        {"{0:#,##0}", std::int64_t{-1234}, "-1,234"},
        {"{0:#,##0}", std::int64_t{0}, "0"},
        {"{0:N0}", std::int64_t{999}, "999"},
        {"{0:N0}", std::int64_t{1000}, "1,000"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, {c.arg}), c.want) << c.format;
}

TEST(NumberFormatTest, PicturesSectionsAndLiterals) {
    // Digits fill a picture from the right, so 1234 in ##-## splits into 12-34. The nullopt rows
    // cover text given to a number picture, a fourth section, an unclosed quote and an unknown
    // letter.
    const std::vector<FormatCase> cases = {
        {"{0:0.00}", 3.14159, "3.14"},
        {"{0:0.##}", 2.5, "2.5"},
        {"{0:0.##}", 2.0, "2"},
        {"{0:#,##0.0}", 12345.67, "12,345.7"},
        {"{0:000}", std::int64_t{7}, "007"},
        {"{0:#}", std::int64_t{0}, ""},
        {"{0:#,##0;(#,##0);'none'}", std::int64_t{-1500}, "(1,500)"},
        {"{0:#,##0;(#,##0);'none'}", std::int64_t{0}, "none"},
        {"{0:#,##0;;'none'}", std::int64_t{-3}, "-3"},  // an empty section falls back to the first
        {"{0:0' pts'}", std::int64_t{12}, "12 pts"},
        {"{0:##-##}", std::int64_t{1234}, "12-34"},
        {"{0:\\#0}", std::int64_t{4}, "#4"},
        {"{0:#,##0}", std::string("abc"), std::nullopt},
        {"{0:0;0;0;0}", std::int64_t{1}, std::nullopt},
        {"{0:0'}", std::int64_t{1}, std::nullopt},
        {"{0:Q}", std::int64_t{1}, std::nullopt},
        {"{0:N2}", 1234.5, "1,234.50"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(CompositeFormat::Format(c.format, {c.arg}), c.want) << c.format;
}

TEST(NumberFormatTest, TextGivesEmptyForAFailure) {
    EXPECT_EQ(CompositeFormat::Text("x{0}", {std::int64_t{3}}), "x3");
    // Index 1 has no argument behind it, as the list holds just index 0.
    EXPECT_EQ(CompositeFormat::Text("x{1}", {std::int64_t{3}}), "");
}

// Needs text that parse accepts, since its result is dereferenced directly.
std::int64_t At(const char* when) { return engine::CalendarTime::parse(when)->toTicks(); }

TEST(MidnightCountdownTest, CountsToTheNextCalendarMidnight) {
    struct Case {
        const char* now;
        std::int64_t ticksExtra;
        const char* text;
    };
    // Midnight itself counts to the following one, so the text reads 24:00:00 there and not
    // 00:00:00.
    const Case cases[] = {
        {"2026-12-27T23:59:30", 0, "00:00:30"},
        {"2026-12-27T23:59:59", 9'999'999, "00:00:00"},  // truncated, not rounded up
        {"2026-12-28T00:00:00", 0, "24:00:00"},
        {"2026-12-28T00:00:01", 0, "23:59:59"},
        {"2026-12-27T10:00:00", 0, "14:00:00"},
        {"2024-02-28T22:58:57", 0, "01:01:03"},  // into a leap day
        {"2024-02-29T23:00:00", 0, "01:00:00"},
        {"2026-12-31T23:15:00", 0, "00:45:00"},  // over the year's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(Trelix6::MidnightCountdown::Text(At(c.now) + c.ticksExtra), c.text);
    }
    EXPECT_EQ(Trelix6::MidnightCountdown::SecondsLeft(At("2026-12-27T23:59:30")), 30);
}

TEST(MidnightCountdownTest, ReadsTheInjectedWallClock) {
    auto fixed = engine::WallClock::useFixed(At("2026-12-27T23:59:30"), false);
    EXPECT_EQ(Trelix6::MidnightCountdown::Text(), "00:00:30");
    // 31 seconds after 23:59:30 is 00:00:01 of the next day, which leaves 23:59:59.
    fixed->advance(31 * engine::WallClock::kTicksPerSecond);
    EXPECT_EQ(Trelix6::MidnightCountdown::Text(), "23:59:59");
    // A failed EXPECT does not end the test, so the reset is still reached.
    engine::WallClock::reset();
}

}  // namespace
