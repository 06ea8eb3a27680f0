/*
 * Compares the engine's float helpers with the standard library calls they stand in for, demanding
 * the same bits and not just near values. One lambda checks the root and the positive part, and
 * nested loops check the lesser of two values. Hand-picked edge values go in first, then random
 * bit patterns, then sums of squares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/BranchFree.h"
#include "engine/base/Vector2.h"
#include "support/SeededRandom.h"

namespace {

using engine::Vector2;

// Floats of every kind: random bit patterns of all exponents (NaN and infinities among them),
// then the edges by hand.
std::array<float, 16> edgeFloats() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
            -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
            -std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
            std::numeric_limits<float>::max(), 1e-20f, 3.5e-5f, 9999.0f, -0.5f};
}

// Two 16-bit draws are joined into one 32-bit pattern, so 0x7F80 followed by 0 gives positive
// infinity.
float randomBits(trelix::test::SeededRandom& random) {
    const std::uint32_t high = static_cast<std::uint32_t>(random.below(1 << 16)) << 16;
    return std::bit_cast<float>(high | static_cast<std::uint32_t>(random.below(1 << 16)));
}

TEST(BranchFreeTest, TheRootTheLesserAndThePositivePartAreThoseOfTheLibrary) {
    trelix::test::SeededRandom random(20261228);
    // A failed ASSERT leaves only this lambda, so the loops below carry on with the next value.
    auto check = [](float v) {
        // Any NaN is a NaN; otherwise the very bits.
        const float root = engine::sqrtNonNegative(v), expected = std::sqrt(v);
        if (std::isnan(expected)) ASSERT_TRUE(std::isnan(root)) << v;
        else ASSERT_EQ(std::bit_cast<std::uint32_t>(root), std::bit_cast<std::uint32_t>(expected)) << v;
        // std::max(0.0f, v) keeps its first argument unless 0 < v, so both -0.0 and NaN must give
        // +0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(engine::positivePart(v)),
                  std::bit_cast<std::uint32_t>(std::max(0.0f, v))) << v;
    };
    for (float v : edgeFloats()) check(v);
    const auto edges = edgeFloats();
    // Both orders of each pair matter: std::min returns its first argument on a tie or a NaN, so
    // (0.0, -0.0) gives 0.0 and (-0.0, 0.0) gives -0.0.
    for (float a : edges)
        for (float b : edges)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(engine::lesserOf(a, b)), std::bit_cast<std::uint32_t>(std::min(a, b)))
                << a << " " << b;
    for (int i = 0; i < 200000; ++i) {
        // A draw of 0 makes b equal to a, a tie that two independent patterns would hardly ever
        // produce.
        const float a = randomBits(random), b = random.below(4) ? randomBits(random) : a;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(engine::lesserOf(a, b)), std::bit_cast<std::uint32_t>(std::min(a, b)));
    }
    for (int i = 0; i < 1000000; ++i) check(randomBits(random));
    // Sums of squares, as lengths take them.
    for (int i = 0; i < 200000; ++i) {
        const Vector2 v{random.range(-20.0f, 20.0f), random.range(-20.0f, 20.0f)};
        check(v.sqrMagnitude());
    }
}

}  // namespace
