// The lane-group reach test and window against the line's entry and the axis-by-axis window
// they stand for, on generated lines and boxes: the same answer and bits for every one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <limits>

#include "engine/physics/CircleSweep.h"
#include "engine/physics/LineReach.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

TEST(LineReach, AnswersAsTheLinesEntryDoes) {
    trelix::test::SeededRandom rng(31337u);
    int reached = 0, missed = 0, inside = 0;
    for (int line = 0; line < 4000; ++line) {
        // Lines moving on both axes, some almost along one (a huge 1 / direction).
        Vector2 raw{rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
        if (rng.below(10) == 0) raw.x = rng.pick(std::array<float, 3>{1e-30f, -1e-38f, 1e-7f});
        if (raw.x == 0.0f || raw.y == 0.0f) continue;
        const float length = raw.magnitude();
        SweepInput in{{rng.range(-5.0f, 5.0f), rng.range(-6.0f, 6.0f)},
                      {raw.x / length, raw.y / length},
                      rng.pick(std::array<float, 4>{0.0f, 0.09f, 0.13f, 0.5f}),
                      rng.pick(std::array<float, 4>{0.0f, 0.3f, 9999.0f, std::numeric_limits<float>::infinity()})};
        if (in.direction.x == 0.0f || in.direction.y == 0.0f) continue;
        const Vector2 inverse{length / raw.x, length / raw.y};
        const CircleSweep::Line reference(in, inverse);
        const LineReach reach(in, inverse);
        for (int box = 0; box < 100; ++box) {
            Bounds2D b;
            b.min = {rng.range(-6.0f, 6.0f), rng.range(-7.0f, 7.0f)};
            b.max = b.min + Vector2{rng.range(0.0f, 1.5f), rng.range(0.0f, 1.5f)};
            if (rng.below(4) == 0) b = {in.origin - Vector2{rng.range(0.0f, 9.0f), rng.range(0.0f, 9.0f)},
                                        in.origin + Vector2{rng.range(0.0f, 9.0f), rng.range(0.0f, 9.0f)}};
            if (rng.below(20) == 0) b.min.x = b.max.x = in.origin.x;  // a border through the origin
            const float cutoff = rng.pick(std::array<float, 4>{std::numeric_limits<float>::max(), rng.range(0.0f, 3.0f),
                                                                0.0f, reference.entry(b)});
            if (!(cutoff < std::numeric_limits<float>::infinity())) continue;
            // The window as a walk finds it axis by axis, the pair of each ordered by a swap.
            float enter = 0.0f, exit = in.maxDistance;
            const float grow = in.radius + CircleSweep::kContactSlop + 1e-3f;
            const float o[2] = {in.origin.x, in.origin.y}, inv[2] = {inverse.x, inverse.y};
            const float lo[2] = {b.min.x - grow, b.min.y - grow}, hi[2] = {b.max.x + grow, b.max.y + grow};
            for (int axis = 0; axis < 2; ++axis) {
                float ta = (lo[axis] - o[axis]) * inv[axis], tb = (hi[axis] - o[axis]) * inv[axis];
                if (ta > tb) std::swap(ta, tb);
                enter = std::max(enter, ta);
                exit = std::min(exit, tb);
            }
            float windowEnter = 0.0f, windowExit = 0.0f;
            reach.window(b, windowEnter, windowExit);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(windowEnter), std::bit_cast<std::uint32_t>(enter)) << line << " " << box;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(windowExit), std::bit_cast<std::uint32_t>(exit)) << line << " " << box;
            // From inside a box: where the line leaves it, as a grid finds it axis by axis.
            if (in.origin.x > b.min.x && in.origin.x < b.max.x && in.origin.y > b.min.y && in.origin.y < b.max.y) {
                const float ux = std::max((b.min.x - in.origin.x) * inverse.x, (b.max.x - in.origin.x) * inverse.x);
                const float uy = std::max((b.min.y - in.origin.y) * inverse.y, (b.max.y - in.origin.y) * inverse.y);
                const float until = std::min(std::min(in.maxDistance, ux), uy);
                ASSERT_EQ(std::bit_cast<std::uint32_t>(reach.untilLeaving(b)), std::bit_cast<std::uint32_t>(until))
                    << line << " " << box;
                ++inside;
            }
            const bool expected = reference.entry(b) <= cutoff;
            ASSERT_EQ(reach.within(b, cutoff), expected) << "line " << line << " box " << box;
            (expected ? reached : missed) += 1;
        }
    }
    EXPECT_GT(reached, 8000);
    EXPECT_GT(missed, 20000);
    EXPECT_GT(inside, 50000);
}

}  // namespace
}  // namespace engine
