#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/base/Mathf.h"
#include "play/ball/TargetReach.h"
#include "support/SeededRandom.h"

namespace {

using engine::Vector2;
using Trelix6::ReachedTarget;
using Trelix6::ReachedTargetByUnitLegs;
using Trelix6::IsApproximatelyZero;

// Steps toward, past, beside and at right angles to their targets, of board sizes and of very
// small ones, must all get the answer of the test on the unit legs.
TEST(TargetReachTest, TheQuickAnswersAreThoseOfTheUnitLegs) {
    trelix::test::SeededRandom random(20261228);
    const std::array<float, 6> stepSizes{1e-6f, 3e-5f, 1e-3f, 0.05f, 0.3f, 2.0f};
    int reached = 0, ahead = 0;
    for (int i = 0; i < 400000; ++i) {
        const Vector2 current{random.range(-3.0f, 3.0f), random.range(-5.0f, 5.0f)};
        const Vector2 dir = Vector2{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)}.normalized();
        const float step = random.pick(stepSizes) * random.range(0.5f, 1.5f);
        const Vector2 next = current + dir * step;
        // The target along the flight, before, at or past the step, a little off the line.
        const Vector2 side{-dir.y, dir.x};
        Vector2 target = current + dir * (step * random.range(-1.0f, 3.0f)) + side * (step * random.range(-0.3f, 0.3f));
        switch (random.below(8)) {
            case 0: target = next; break;
            case 1: target = current; break;
            case 4: target = current + Vector2{random.range(-1e-5f, 1e-5f), random.range(-1e-5f, 1e-5f)}; break;
            case 2: target = next + side * (step * random.range(-4.0f, 4.0f)); break;
            case 3: {  // where the legs meet at about a right angle: on the circle over the step
                const Vector2 onCircle = Vector2{random.range(-1.0f, 1.0f), random.range(-1.0f, 1.0f)}.normalized();
                target = (current + next) * 0.5f + onCircle * (step * 0.5f * random.range(0.999f, 1.001f));
                break;
            }
            default: break;
        }
        const bool expected = ReachedTargetByUnitLegs(current, next, target);
        ASSERT_EQ(ReachedTarget(current, next, target), expected)
            << "current " << current.x << "," << current.y << " next " << next.x << "," << next.y << " target "
            << target.x << "," << target.y;
        (expected ? reached : ahead) += 1;
    }
    EXPECT_GT(reached, 100000);
    EXPECT_GT(ahead, 100000);
}

// The ball's zero test must answer as Mathf::approximately(v, 0) for every float: the edges
// around eight times Epsilon, zeros, infinities, NaN, and random bit patterns of all exponents.
TEST(TargetReachTest, TheZeroTestIsThatOfApproximately) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float cut = engine::Mathf::Epsilon * 8.0f;
    std::array<float, 14> edges{0.0f, -0.0f, cut, -cut, std::nextafter(cut, 0.0f), std::nextafter(cut, 1.0f),
                                engine::Mathf::Epsilon, 1e-38f, 1e-6f, 1.0f, kInf, -kInf,
                                std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::max()};
    for (float v : edges) ASSERT_EQ(IsApproximatelyZero(v), engine::Mathf::approximately(v, 0.0f)) << v;
    trelix::test::SeededRandom random(20261228);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint32_t high = static_cast<std::uint32_t>(random.below(1 << 16)) << 16;
        const std::uint32_t bits = high | static_cast<std::uint32_t>(random.below(1 << 16));
        // Every fourth one among the smallest magnitudes, where the cut lies.
        const float v = std::bit_cast<float>(i % 4 == 0 ? (bits & 0x800003ffu) : bits);
        ASSERT_EQ(IsApproximatelyZero(v), engine::Mathf::approximately(v, 0.0f)) << "bits " << bits;
    }
}

}  // namespace

namespace {

// Legs of no length, of infinite length and of NaN: the quick answers stay those of the unit
// legs there too.
TEST(TargetReachTest, DegenerateLegsGetTheAnswerOfTheUnitLegs) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<float, 9> values{0.0f, -0.0f, 1.0f, -2.0f, 1e-20f, 3e-5f, inf, -inf, nan};
    for (float a : values)
        for (float b : values)
            for (float c : values) {
                const Vector2 current{a, 0.5f}, next{b, 0.5f}, target{c, 0.5f};
                ASSERT_EQ(ReachedTarget(current, next, target), ReachedTargetByUnitLegs(current, next, target))
                    << a << " " << b << " " << c;
                const Vector2 tilted{c, b};
                ASSERT_EQ(ReachedTarget(current, next, tilted), ReachedTargetByUnitLegs(current, next, tilted))
                    << a << " " << b << " " << c;
            }
}

}  // namespace
