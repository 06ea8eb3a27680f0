// Where a cast's centre line enters a collider's grown bounds: the lane form a cast takes for
// a line that moves on both axes gives, bit for bit, what the axis-by-axis steps give, from
// starts inside, beside and far from boxes, toward and away from them, with boxes on the axes
// (zeros of either sign), with an infinite or zero distance, and with non-finite bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/physics/CircleSweep.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;

// The axis-by-axis steps, for a line that moves on both axes.
float referenceEntry(const SweepInput& in, const Bounds2D& bounds) {
    const float grow = in.radius + CircleSweep::kContactSlop + 1e-3f;
    const float o[2] = {in.origin.x, in.origin.y};
    const float inv[2] = {1.0f / in.direction.x, 1.0f / in.direction.y};
    const float lo[2] = {bounds.min.x - grow, bounds.min.y - grow};
    const float hi[2] = {bounds.max.x + grow, bounds.max.y + grow};
    float enter = 0.0f;
    float exit = in.maxDistance;
    for (int axis = 0; axis < 2; ++axis) {
        float a = (lo[axis] - o[axis]) * inv[axis];
        float b = (hi[axis] - o[axis]) * inv[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    return enter <= exit ? enter : std::numeric_limits<float>::infinity();
}

TEST(SweepLine, EntryGivesWhatTheAxisStepsGiveBitForBit) {
    Random rng(20261230u);
    constexpr float inf = std::numeric_limits<float>::infinity();
    int reached = 0, missed = 0, fromInside = 0;
    for (int cast = 0; cast < 20000; ++cast) {
        SweepInput in;
        in.origin = {rng.range(-6.0f, 6.0f), rng.range(-6.0f, 6.0f)};
        if (rng.below(8) == 0) in.origin.x = rng.below(2) == 0 ? 0.0f : -0.0f;
        const float angle = rng.range(0.0f, 6.2831853f);
        in.direction = Vector2{std::cos(angle), std::sin(angle)}.normalized();
        if (in.direction.x == 0.0f || in.direction.y == 0.0f) continue;
        in.radius = rng.pick(std::array<float, 3>{0.0f, 0.09f, 0.5f});
        in.maxDistance = rng.pick(std::array<float, 4>{0.0f, 15.0f / 70.0f, 9999.0f, inf});
        const CircleSweep::Line line(in);
        for (int box = 0; box < 20; ++box) {
            Vector2 lo{rng.range(-6.0f, 6.0f), rng.range(-6.0f, 6.0f)};
            if (rng.below(5) == 0) lo = in.origin - Vector2{rng.range(0.0f, 0.3f), rng.range(0.0f, 0.3f)};
            if (rng.below(10) == 0) lo.y = rng.below(2) == 0 ? 0.0f : -0.0f;
            Bounds2D bounds{lo, lo + Vector2{rng.range(0.0f, 2.0f), rng.range(0.0f, 2.0f)}};
            const int odd = rng.below(40);
            if (odd == 0) bounds.max.x = inf;
            if (odd == 1) bounds.min.y = -inf;
            if (odd == 2) bounds.max.y = std::numeric_limits<float>::quiet_NaN();
            if (odd == 3) bounds.min.x = std::numeric_limits<float>::quiet_NaN();
            if (odd == 12) bounds.min.y = std::numeric_limits<float>::quiet_NaN();
            if (odd >= 4 && odd < 12) {
                // Grown bounds through the start itself, on one axis or both.
                const float grow = in.radius + CircleSweep::kContactSlop + 1e-3f;
                bounds.min.x = in.origin.x + grow;
                bounds.max.x = std::max(bounds.max.x, bounds.min.x);
                if (odd % 2 == 0) bounds = {in.origin + Vector2{grow, grow}, in.origin + Vector2{grow + 1.0f, grow + 1.0f}};
            }
            const float want = referenceEntry(in, bounds);
            const float got = line.entry(bounds);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(want), std::bit_cast<std::uint32_t>(got))
                << "cast " << cast << " box " << box << ": " << want << " against " << got;
            reached += want != inf;
            missed += want == inf;
            fromInside += want == 0.0f;
        }
    }
    EXPECT_GT(reached, 20000);
    EXPECT_GT(missed, 20000);
    EXPECT_GT(fromInside, 5000);
}

}  // namespace
}  // namespace engine
