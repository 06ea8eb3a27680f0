// The branch-free minimum, maximum and choice give the bits of the plain expressions they
// stand for, signed zeros, infinities and NaN included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/physics/Branchless.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

// Compared as integers because float equality takes 0.0 and -0.0 as equal and a NaN as unequal
// even to itself.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(Branchless, MinMaxAndSelectGiveThePlainExpressionsBits) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A quiet NaN with its sign and lowest bit set, so a pair of NaNs still shows which operand
    // came back.
    const float otherNan = std::bit_cast<float>(0xffc00001u);
    std::array<float, 14> values{0.0f,  -0.0f, 1.0f,       -1.0f, inf,   -inf, nan,
                                 otherNan, 1e-45f, -3.5f, 2.5e38f, 0.5f, 7.0f, -1e-3f};
    trelix::test::SeededRandom rng(99u);
    for (int round = 0; round < 3; ++round) {
        for (float a : values)
            for (float b : values) {
                // std::min and std::max return the first argument on a tie or a NaN: (0.0, -0.0)
                // must give 0.0.
                EXPECT_EQ(bits(Branchless::min(a, b)), bits(std::min(a, b))) << a << " " << b;
                EXPECT_EQ(bits(Branchless::max(a, b)), bits(std::max(a, b))) << a << " " << b;
                EXPECT_EQ(bits(Branchless::select(true, a, b)), bits(a));
                EXPECT_EQ(bits(Branchless::select(false, a, b)), bits(b));
                // Here a tie or a NaN falls to b instead, so (0.0, -0.0) gives -0.0.
                EXPECT_EQ(bits(Branchless::select(a < b, a, b)), bits(a < b ? a : b));
            }
        // The special values serve the first round only; later rounds pair random ones.
        for (float& v : values) v = rng.range(-2.0f, 2.0f);
    }
    EXPECT_EQ(Branchless::opaque(-7), -7);
}

}  // namespace
}  // namespace engine
