// The grid walk's visits and stop questions, bit for bit: a line that starts inside the grid
// takes a shorter set-up (startsInside, walkFromInside) that must meet the same listings in the
// same order and ask canStop the same distances as insideFor and walk; and every walk must
// give what the walk gave as first written (a recorded digest), since a cast that stops at its
// first hit keeps whatever extra hits the order of visits lets in.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "engine/physics/BroadphaseGrid.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;

// Writes down every listing met and every distance asked about; says stop once a distance
// passes `stopFrom`, as a cast does once its answer is decided.
struct RecordingVisitor {
    std::vector<std::uint32_t> trace;
    float stopFrom = std::numeric_limits<float>::infinity();

    void visit(const BroadphaseGrid::Listing& l) {
        trace.push_back(l.tag);
        trace.push_back(l.layerBit);
    }
    bool canStop(float reachable) {
        trace.push_back(0xffffffffu);
        trace.push_back(std::bit_cast<std::uint32_t>(reachable));
        return reachable > stopFrom;
    }
};

// The game's grid and board: bricks in cells, a few boxes over several cells, walls across the
// border on every side and one collider wholly outside.
void fillBoard(BroadphaseGrid& grid, Random& rng) {
    std::uint32_t id = 0;
    auto add = [&](Vector2 centre, Vector2 half, bool box) {
        grid.insert(id++, Bounds2D{centre - half, centre + half}, 1u << rng.below(3), box);
    };
    add({-4.16f - 4.9f, 0.0f}, {5.0f, 20.0f}, true);
    add({4.16f + 4.9f, 0.0f}, {5.0f, 20.0f}, true);
    add({0.0f, 7.68f + 4.9f}, {15.0f, 5.0f}, true);
    add({0.0f, -5.12f - 4.51f}, {15.0f, 5.0f}, true);
    add({30.0f, 30.0f}, {1.0f, 1.0f}, false);
    for (int c = 0; c < 13; ++c)
        for (int r = 2; r < 14; ++r) {
            if (rng.below(5) == 0) continue;
            add({-4.16f + 0.64f * (static_cast<float>(c) + 0.5f), -5.12f + 0.64f * (static_cast<float>(r) + 0.5f)},
                {0.3f, 0.3f}, rng.below(6) != 0);
        }
    for (int k = 0; k < 12; ++k)
        add({rng.range(-4.5f, 4.5f), rng.range(-5.5f, 8.0f)}, {rng.range(0.05f, 1.2f), rng.range(0.05f, 1.2f)},
            rng.below(2) != 0);
}

Vector2 randomDirection(Random& rng) {
    switch (rng.below(10)) {
        case 0: return {};
        case 1: return {rng.below(2) ? 1.0f : -1.0f, 0.0f};
        case 2: return {0.0f, rng.below(2) ? 1.0f : -1.0f};
        default: {
            const Vector2 d{rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)};
            const float m = d.magnitude();
            return m > 1e-5f ? Vector2{d.x / m, d.y / m} : Vector2{};
        }
    }
}

TEST(BroadphaseWalk, ALineFromInsideIsWalkedAsFromAnywhereAndAsFirstWritten) {
    Random rng(90210u);
    BroadphaseGrid grid;
    ASSERT_TRUE(grid.configure(Rect{-4.16f, -5.12f, 8.32f, 12.8f}, 0.64f));
    fillBoard(grid, rng);
    std::vector<std::uint32_t> all;
    int fromInside = 0, stopped = 0;
    for (int cast = 0; cast < 40000; ++cast) {
        SweepInput in;
        in.origin = rng.below(8) == 0 ? Vector2{rng.range(-7.0f, 7.0f), rng.range(-8.0f, 10.0f)}
                                      : Vector2{rng.range(-4.3f, 4.3f), rng.range(-5.3f, 7.8f)};
        if (rng.below(20) == 0) in.origin.x = -4.16f + 0.64f * static_cast<float>(rng.below(14));  // on a border
        in.direction = randomDirection(rng);
        in.radius = rng.pick(std::array<float, 4>{0.0f, 0.1f, 0.13f, 0.7f});
        in.maxDistance = rng.pick(std::array<float, 5>{0.0f, 0.2f, 2.0f, 9999.0f, std::numeric_limits<float>::infinity()});
        // 1 / direction per axis, 0 where the line does not move, as a cast hands it over.
        const Vector2 inverse{in.direction.x != 0.0f ? 1.0f / in.direction.x : 0.0f,
                              in.direction.y != 0.0f ? 1.0f / in.direction.y : 0.0f};
        const float stopFrom = rng.pick(std::array<float, 4>{std::numeric_limits<float>::infinity(), 0.3f, 1.0f, 4.0f});

        RecordingVisitor plain;
        plain.stopFrom = stopFrom;
        bool whole = false;
        const float inside = grid.insideFor(in, inverse, whole);
        grid.walk(in, inverse, plain);

        BroadphaseGrid::InsideLine line;
        if (grid.startsInside(in, inverse, line)) {
            ++fromInside;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(line.inside), std::bit_cast<std::uint32_t>(inside)) << "cast " << cast;
            EXPECT_EQ(line.whole, whole) << "cast " << cast;
            RecordingVisitor quick;
            quick.stopFrom = stopFrom;
            grid.walkFromInside(in, inverse, line, quick);
            ASSERT_EQ(quick.trace, plain.trace) << "cast " << cast;
        }
        stopped += plain.trace.size() >= 2 && plain.trace[plain.trace.size() - 2] == 0xffffffffu &&
                   std::bit_cast<float>(plain.trace.back()) > stopFrom;
        all.push_back(std::bit_cast<std::uint32_t>(inside));
        all.push_back(whole);
        all.insert(all.end(), plain.trace.begin(), plain.trace.end());
        all.push_back(0xfffffffeu);
    }
    EXPECT_GT(fromInside, 30000);
    EXPECT_GT(stopped, 5000) << "walks that stopped early";
    EXPECT_EQ(XXH64(all.data(), all.size() * sizeof(std::uint32_t), 0), 11118458104277126276ull);
}

// The walk's single-instruction selects give the plain forms' bits, zeros of either sign and
// NaN included (a NaN or equal pair gives the second value).
TEST(BroadphaseWalk, SelectsGiveThePlainFormsBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const std::array<float, 10> values{0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 12.0f, 1e-40f, nan, inf, -inf};
    auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    for (float x : values)
        for (float y : values) {
            EXPECT_EQ(bits(maxOrSecond(x, y)), bits(x > y ? x : y)) << x << " " << y;
            EXPECT_EQ(bits(minOrSecond(x, y)), bits(x < y ? x : y)) << x << " " << y;
            const float clamped = x > 0.0f ? x : 0.0f;
            if (!(y >= 0.0f)) continue;  // a row's last cell is a whole number
            EXPECT_EQ(bits(clampedToRow(x, y)), bits(clamped < y ? clamped : y)) << x << " " << y;
        }
}

}  // namespace
}  // namespace engine
