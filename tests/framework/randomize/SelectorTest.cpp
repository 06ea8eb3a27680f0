/*
 * Checks the random selector against a hash written out here. A draw hashes a running counter with
 * the seed, so a test can work out the value expected from the seed and the number of draws made
 * so far. The reference is itself compared with the xxHash library, and its inverse finds the
 * counter that leads to a wanted hash, which makes rare edge cases reachable. Selector's state is
 * static: the fixture seeds it before each test and resets it afterwards, along with the wall
 * clock.
 */
#include <gtest/gtest.h>

#include <xxhash.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/WallClock.h"
#include "framework/randomize/Selector.h"
#include "framework/randomize/SelectorExt.h"

using Net::Orvane::Randomize::Selector;
using Net::Orvane::Randomize::SelectorExt;

namespace {

// Multipliers and offset of the hash below. The multipliers must be odd, or inverseOdd could not
// undo them.
constexpr std::uint32_t kP2 = 2246822519u, kP3 = 3266489917u, kP4 = 668265263u, kP5 = 374761393u;
constexpr std::uint32_t kSeed = 0x5EEDF00Du;

// r must be from 1 to 31, since a shift by 32 bits is undefined for this type.
std::uint32_t rotl(std::uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// xxHash32 of the four little-endian bytes of c, written out step by step.
std::uint32_t refHash(std::uint32_t seed, std::int32_t c) {
    // The 4 is the input length in bytes.
    std::uint32_t h = seed + kP5 + 4;
    h += static_cast<std::uint32_t>(c) * kP3;
    h = rotl(h, 17) * kP4;
    h ^= h >> 15; h *= kP2; h ^= h >> 13; h *= kP3; h ^= h >> 16;
    return h;
}

// Finds x with a * x equal to 1 modulo 2^32; a must be odd. The square of an odd number is 1
// modulo 8, so a itself is right in three bits, and the passes raise that to 6, 12, 24 and 48,
// beyond the 32 needed.
std::uint32_t inverseOdd(std::uint32_t a) {
    std::uint32_t x = a;  // Newton steps double the correct low bits each time
    for (int i = 0; i < 5; ++i) x *= 2 - a * x;
    return x;
}

// The counter value whose hash under `seed` is `target` (every step above is invertible).
std::int32_t counterHashingTo(std::uint32_t seed, std::uint32_t target) {
    std::uint32_t h = target;
    // The steps of refHash are undone from last to first. A shift by 16 undoes itself, because
    // shifting twice moves all 32 bits out.
    h ^= h >> 16;
    h *= inverseOdd(kP3);
    // A shift by 13 needs a second term at 26; a third at 39 would be past the last bit.
    h ^= (h >> 13) ^ (h >> 26);
    h *= inverseOdd(kP2);
    h ^= h >> 15; h ^= h >> 30;
    h *= inverseOdd(kP4);
    // 17 and 15 bits together make a full turn.
    h = rotl(h, 32 - 17);
    return static_cast<std::int32_t>((h - seed - kP5 - 4) * inverseOdd(kP3));
}

// The conversion to float rounds to 24 significant bits, so the largest hashes become 2^32 and
// give exactly 1.
float refValue(std::uint32_t h) { return static_cast<float>(h) * 0x1p-32f; }

class SelectorTest : public ::testing::Test {
protected:
    void SetUp() override { Selector::SeedAndReset(kSeed); }
    // Runs after a failed assertion too, so neither the seed nor a fixed clock reaches the next
    // test.
    void TearDown() override {
        Selector::ResetForTests();
        engine::WallClock::reset();
    }
    // Hash of the draw with this number, counted from 0 after a reset to kSeed.
    static std::uint32_t hashAt(int draw) { return refHash(kSeed, INT32_MIN + draw); }
};

}  // namespace

TEST_F(SelectorTest, ReferenceHashIsThePublishedXxHash32) {
    for (std::int32_t c : {INT32_MIN, -1, 0, 1, 12345, INT32_MAX - 1}) {
        unsigned char le[4];
        std::uint32_t u = static_cast<std::uint32_t>(c);
        // Shifts put the bytes in little-endian order whatever the order of the machine.
        for (int i = 0; i < 4; ++i) le[i] = static_cast<unsigned char>(u >> (8 * i));
        EXPECT_EQ(refHash(kSeed, c), XXH32(le, 4, kSeed)) << c;
        // The same numbers serve as target hashes here, to prove that counterHashingTo is a true
        // inverse.
        EXPECT_EQ(refHash(kSeed, counterHashingTo(kSeed, static_cast<std::uint32_t>(c))),
                  static_cast<std::uint32_t>(c));
    }
}

TEST_F(SelectorTest, DrawsHashConsecutiveCounterValuesFromTheSmallest) {
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Selector::RandomValue(), refValue(hashAt(k))) << k;
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN + 6);

    // The same seed gives the same run.
    Selector::SeedAndReset(kSeed);
    std::vector<std::int32_t> first, second;
    for (int k = 0; k < 20; ++k) first.push_back(Selector::RandomRange(0, 1000));
    Selector::SeedAndReset(kSeed);
    for (int k = 0; k < 20; ++k) second.push_back(Selector::RandomRange(0, 1000));
    EXPECT_EQ(first, second);
}

TEST_F(SelectorTest, CounterSkipsTheLargestValueWhenItWraps) {
    // The last counter value in use is 2147483646. The next draw starts again from INT32_MIN, so
    // INT32_MAX is left out.
    Selector::SeedAndReset(kSeed, Selector::kLastSequence);
    EXPECT_EQ(Selector::RandomValue(), refValue(refHash(kSeed, 2147483646)));
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN);
    EXPECT_EQ(Selector::RandomValue(), refValue(refHash(kSeed, INT32_MIN)));
}

TEST_F(SelectorTest, EveryOperationTakesExactlyOneDraw) {
    const std::vector<int> three{1, 2, 3};
    const std::vector<std::string> none;
    const std::array<int, 1> one{42};
    // Lists that are empty or hold one element, and ranges with one or no possible result, must
    // use up a draw as well. Later results then do not depend on the size of earlier inputs.
    const std::vector<std::function<void()>> operations = {
        [] { Selector::RandomValue(); },
        [] { Selector::DiceRandom(0.5f); },
        [] { Selector::RandomRange(0, 1); },
        [] { Selector::RandomRange(3, 3); },
        [] { Selector::RandomRange(9, 2); },
        [] { Selector::RandomRange(-60.0f, 60.0f); },
        [&] { Selector::SelectOne(three); },
        [&] { Selector::SelectOne(none); },
        [&] { Selector::SelectOne(one); },
    };
    for (std::size_t i = 0; i < operations.size(); ++i) {
        // Reading NextSequence does not draw, so the difference comes from the operation alone.
        const std::int32_t before = Selector::NextSequence();
        operations[i]();
        EXPECT_EQ(Selector::NextSequence(), before + 1) << "operation " << i;
    }
}

TEST_F(SelectorTest, IntegerRangeIsMinPlusHashModuloSpan) {
    struct Case { std::int32_t min, max; };
    const Case cases[] = {{0, 11}, {-10, 10}, {5, 6}, {0, 1}, {-2000000000, 2000000000}, {INT32_MIN, INT32_MAX}};
    int draw = 0;
    for (const auto& c : cases) {
        const std::uint32_t h = hashAt(draw++);
        // From -2000000000 to 2000000000 the span of 4000000000 wraps to -294967296, and the full
        // range wraps to -1, where the remainder is 0 and the result is min. The remainder of a
        // positive hash stays positive, so results start at min.
        const auto span = static_cast<std::int32_t>(static_cast<std::int64_t>(c.max) - c.min);  // wraps as 32-bit
        const auto expected = static_cast<std::int32_t>(c.min + static_cast<std::int64_t>(h) % span);
        const std::int32_t got = Selector::RandomRange(c.min, c.max);
        EXPECT_EQ(got, expected) << c.min << ".." << c.max;
        // The upper bound is checked just for spans that fit in 32 bits without wrapping.
        if (static_cast<std::int64_t>(c.max) - c.min <= INT32_MAX) {
            EXPECT_GE(got, c.min);
            EXPECT_LT(got, c.max);
        }
    }
}

TEST_F(SelectorTest, EmptyIntegerRangeAnswersMinInsteadOfDividingByZero) {
    EXPECT_EQ(Selector::RandomRange(7, 7), 7);
    EXPECT_EQ(Selector::RandomRange(7, 3), 7);
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN + 2);
    // Both empty ranges used a draw, so this is draw number 2.
    EXPECT_EQ(Selector::RandomValue(), refValue(hashAt(2)));
}

TEST_F(SelectorTest, FloatRangeKeepsTheOrderOfOperations) {
    for (int k = 0; k < 8; ++k) {
        const float h = static_cast<float>(hashAt(k));
        // The span is multiplied by the hash before scaling. Scaling first could round
        // differently, and the comparison is exact.
        const float expected = ((60.0f - -60.0f) * h) * 0x1p-32f + -60.0f;
        EXPECT_EQ(Selector::RandomRange(-60.0f, 60.0f), expected);
    }
}

TEST_F(SelectorTest, TopHashesGiveExactlyOneAndZeroHashGivesZero) {
    // 4294967168 is 2^32 - 128, halfway between two floats, and rounds up to 2^32. One less rounds
    // down to 4294967040.
    for (std::uint32_t top : {0xFFFFFFFFu, 4294967168u}) {
        const std::int32_t c = counterHashingTo(kSeed, top);
        ASSERT_NE(c, INT32_MAX);
        Selector::SeedAndReset(kSeed, c);
        EXPECT_EQ(Selector::RandomValue(), 1.0f);
        // Each call moves the counter on, so it is set back to the same hash before the next
        // check.
        Selector::SeedAndReset(kSeed, c);
        EXPECT_FALSE(Selector::DiceRandom(0.99999f));
        Selector::SeedAndReset(kSeed, c);
        // A value of 1 wins against a chance of 1, so a value equal to the chance counts as a win.
        EXPECT_TRUE(Selector::DiceRandom(1.0f));
        Selector::SeedAndReset(kSeed, c);
        EXPECT_EQ(Selector::RandomRange(-60.0f, 60.0f), 60.0f);
    }
    // One below the rounding edge stays under 1.
    Selector::SeedAndReset(kSeed, counterHashingTo(kSeed, 4294967167u));
    EXPECT_LT(Selector::RandomValue(), 1.0f);

    // A chance of 0 wins only on the zero hash.
    Selector::SeedAndReset(kSeed, counterHashingTo(kSeed, 0));
    EXPECT_TRUE(Selector::DiceRandom(0.0f));
    Selector::SeedAndReset(kSeed, counterHashingTo(kSeed, 1));
    // Hash 1 gives 2^-32, which is above 0 and loses.
    EXPECT_FALSE(Selector::DiceRandom(0.0f));
}

TEST_F(SelectorTest, SelectOnePicksByHashOrDefault) {
    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    EXPECT_EQ(Selector::SelectOne(names), names[hashAt(0) % 5]);
    // An empty list gives a default-constructed element, yet still takes a draw.
    EXPECT_EQ(Selector::SelectOne(std::vector<std::string>{}), "");
    EXPECT_EQ(Selector::SelectOne(std::vector<std::string>{"only"}), "only");
    // The next draw hashes the next counter value.
    EXPECT_EQ(Selector::RandomValue(), refValue(hashAt(3)));
}

TEST_F(SelectorTest, ShuffleIsFisherYatesFromTheEnd) {
    // Two elements: one RandomRange(0, 2); 0 swaps, 1 keeps.
    std::vector<int> pair{10, 20};
    SelectorExt::ShuffleList(pair);
    EXPECT_EQ(pair, hashAt(0) % 2 == 0 ? (std::vector<int>{20, 10}) : (std::vector<int>{10, 20}));
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN + 1);

    std::vector<std::string> empty, single{"x"};
    SelectorExt::ShuffleList(empty);
    SelectorExt::ShuffleList(single);
    // Lists with fewer than two elements have nothing to swap and take no draw.
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN + 1);

    Selector::SeedAndReset(kSeed);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6};
    std::vector<int> expected = list;
    int draw = 0;
    // Seven elements take six draws, for n from 7 down to 2. Each swaps the element at hash % n
    // with the last one not yet placed.
    for (int n = 7; n > 1; --n) std::swap(expected[hashAt(draw++) % n], expected[n - 1]);
    SelectorExt::ShuffleList(list);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(Selector::NextSequence(), INT32_MIN + 6);
}

TEST_F(SelectorTest, SeedsFromTheClockOnFirstUse) {
    const std::int64_t ticks = 638448068960000000 + 123;
    // The clock is fixed before the first draw, because that draw is what takes the seed.
    // ResetForTests drops the seed given in SetUp.
    engine::WallClock::useFixed(ticks, false);
    Selector::ResetForTests();
    // The cast keeps the low 32 bits of the tick count.
    const std::uint32_t seed = static_cast<std::uint32_t>(ticks);
    EXPECT_EQ(Selector::RandomValue(), refValue(refHash(seed, INT32_MIN)));
    EXPECT_EQ(Selector::Seed(), seed);
}
