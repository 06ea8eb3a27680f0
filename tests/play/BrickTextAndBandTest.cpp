#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "play/brick/DecimalText.h"
#include "play/world/PlayTables.h"
#include "support/SeededRandom.h"

namespace {

using Trelix6::DecimalText;
using Trelix6::PlayTables;
using trelix::test::SeededRandom;

// A brick's hit point text rewritten from the value it shows reads as the new value written
// afresh would, whatever the step: one down, many down, across a power of ten, up, to 0.
TEST(DecimalTextTest, RewritingFromTheShownValueMatchesWritingAfresh) {
    SeededRandom random(15);
    for (int run = 0; run < 2000; ++run) {
        std::int32_t shown = random.pick(std::array<std::int32_t, 6>{0, 9, 10, 1000, 999'999, 1'000'000});
        shown += random.below(3000);
        std::string text = std::to_string(shown);
        for (int hit = 0; hit < 200; ++hit) {
            const int kind = random.below(10);
            std::int32_t value = shown;
            if (kind < 6)
                value -= 1;
            else if (kind < 8)
                value -= random.below(2000);
            else if (kind < 9)
                value += random.below(2000);
            else
                value = random.below(10) == 0 ? -random.below(100) : random.below(100'000);
            DecimalText::Rewrite(text, shown, value);
            ASSERT_EQ(text, std::to_string(value)) << "from " << shown;
            shown = value;
        }
    }
    std::string text = "7";
    DecimalText::Rewrite(text, 7, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(text, "2147483647");
    DecimalText::Rewrite(text, std::numeric_limits<std::int32_t>::max(), 0);
    EXPECT_EQ(text, "0");
    std::string empty;
    DecimalText::Rewrite(empty, 0, 0);
    EXPECT_EQ(empty, "0") << "an empty text is written whole";
}

// A hit's short step of the text: one down where only the last one or two digits change and
// the length stays; anywhere else it leaves the text alone for the whole rewrite.
TEST(DecimalTextTest, SteppingDownTouchesTheLastTwoDigitsAtMostOrNothing) {
    std::vector<std::int32_t> values;
    for (std::int32_t v = 1; v <= 20'000; ++v) values.push_back(v);
    for (std::int32_t v : {999'990, 1'000'000, 1'000'001, 1'000'100, 2'147'483'647, 2'147'483'640, 2'147'483'600})
        values.push_back(v);
    for (std::int32_t v : values) {
        const std::string shown = std::to_string(v);
        const std::string next = std::to_string(v - 1);
        std::string text = shown;
        const bool stepped = DecimalText::StepDown(text);
        const bool shortStep = v % 100 != 0 && next.size() == shown.size();
        ASSERT_EQ(stepped, shortStep) << v;
        ASSERT_EQ(text, stepped ? next : shown) << v;
    }
    std::string empty;
    EXPECT_FALSE(DecimalText::StepDown(empty));
    EXPECT_EQ(empty, "");
}

// Every value in a band's span has the band of the value asked for, and the values just
// outside it do not.
void expectSpan(std::int32_t cur, std::int32_t max) {
    std::int32_t low = 0, high = 0;
    PlayTables::NormalizedBandSpan(cur, max, low, high);
    const int band = PlayTables::NormalizedBand(cur, max);
    const std::string where = std::to_string(cur) + " of " + std::to_string(max);
    ASSERT_LE(low, cur) << where;
    ASSERT_GE(high, cur) << where;
    EXPECT_EQ(PlayTables::NormalizedBand(low, max), band) << where;
    EXPECT_EQ(PlayTables::NormalizedBand(high, max), band) << where;
    if (cur >= 0 && low > 0) EXPECT_NE(PlayTables::NormalizedBand(low - 1, max), band) << where;
    if (cur >= 0 && high < std::numeric_limits<std::int32_t>::max())
        EXPECT_NE(PlayTables::NormalizedBand(high + 1, max), band) << where;
}

TEST(NormalizedBandSpanTest, ASpanHoldsExactlyTheNeighbouringValuesOfTheSameBand) {
    // Small boards, every value in and past the band range.
    for (std::int32_t max = -3; max <= 60; ++max)
        for (std::int32_t cur = -2; cur <= 70; ++cur) {
            expectSpan(cur, max);
            std::int32_t low = 0, high = 0;
            PlayTables::NormalizedBandSpan(cur, max, low, high);
            for (std::int32_t v = std::max(low, -2); v <= std::min(high, 70); ++v)
                ASSERT_EQ(PlayTables::NormalizedBand(v, max), PlayTables::NormalizedBand(cur, max))
                    << v << " in the span of " << cur << " of " << max;
        }
    // Large hit points, where the float quotient rounds.
    SeededRandom random(41);
    for (int i = 0; i < 3000; ++i) {
        const std::int32_t max = 1 + random.below(2'000'000'000);
        const std::int32_t cur = random.below(3) == 0 ? max - random.below(1000) : random.below(max);
        expectSpan(cur, max);
    }
    expectSpan(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max());
    expectSpan(0, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
