/*
 * Runs the packed and the plain computation of the leg products on the same three points and
 * requires identical results. The plain version serves as the reference, so a change to either one
 * alone that alters a bit shows up here. Inputs go from realistic flights to arbitrary bit
 * patterns and then to mixed edge values.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/base/LegProducts.h"
#include "support/SeededRandom.h"

namespace {

using engine::LegProducts;
using engine::Vector2;

// The same value, bit for bit; any NaN matches any NaN (only its payload may differ).
bool sameValue(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing bits and not values keeps 0.0 and -0.0 apart, which == would treat as equal.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void expectSame(Vector2 current, Vector2 next, Vector2 target) {
    const LegProducts packed = engine::legProducts(current, next, target);
    const LegProducts plain = engine::legProductsPlain(current, next, target);
    // A failure leaves only this helper, so the calling loop goes on; the message prints the
    // points needed to repeat the case.
    ASSERT_TRUE(sameValue(packed.before2, plain.before2) && sameValue(packed.ahead2, plain.ahead2) &&
                sameValue(packed.dot, plain.dot))
        << "current (" << current.x << ", " << current.y << ") next (" << next.x << ", " << next.y << ") target ("
        << target.x << ", " << target.y << ")";
}

float randomBits(trelix::test::SeededRandom& random) {
    const std::uint32_t high = static_cast<std::uint32_t>(random.below(1 << 16)) << 16;
    return std::bit_cast<float>(high | static_cast<std::uint32_t>(random.below(1 << 16)));
}

// Flights over a board (steps toward, onto and past their targets), raw bit patterns of every
// exponent, and the edges (zeros of both signs, infinities, NaN, the smallest and largest).
TEST(LegProductsTest, PackedLegsGiveThePlainValuesBitForBit) {
    trelix::test::SeededRandom random(20261228);
    for (int i = 0; i < 200000; ++i) {
        const Vector2 current{random.range(-5.0f, 5.0f), random.range(-6.0f, 6.0f)};
        const Vector2 dir = Vector2{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)}.normalized();
        const float step = random.range(1e-6f, 0.6f);
        const Vector2 next = current + dir * step;
        // The factor places the target along the line of flight. With a step of 0.5, a factor of 2
        // puts it 1.0 ahead, 0.4 puts it 0.2 ahead so that next is 0.3 past it, and a negative
        // factor puts it behind.
        Vector2 target = current + dir * (step * random.range(-1.0f, 3.0f));
        // Exact hits need their own branch, because a random factor followed by rounding would
        // rarely land on the same bits.
        if (random.below(4) == 0) target = random.below(2) ? next : current;
        expectSame(current, next, target);
    }
    for (int i = 0; i < 200000; ++i)
        expectSame({randomBits(random), randomBits(random)}, {randomBits(random), randomBits(random)},
                   {randomBits(random), randomBits(random)});
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::array<float, 10> edges{0.0f, -0.0f, 1.0f, -1.0f, inf, -inf, std::numeric_limits<float>::quiet_NaN(),
                                      std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                      -std::numeric_limits<float>::max()};
    // Six picks from ten edges allow a million combinations; this samples them, mixing zeros,
    // infinities and NaN within one leg.
    for (int i = 0; i < 100000; ++i)
        expectSame({random.pick(edges), random.pick(edges)}, {random.pick(edges), random.pick(edges)},
                   {random.pick(edges), random.pick(edges)});
}

}  // namespace
