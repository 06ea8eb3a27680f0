#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "play/ball/NextContact.h"
#include "support/SeededRandom.h"

namespace {

using engine::CircleCastHit2D;
using engine::Collider2DComponent;
using engine::Vector2;
using Trelix6::FindNextContact;
using Trelix6::FindNextContactByScan;
using Trelix6::IsCornerContact;
using Trelix6::IsCornerContactByScan;
using Trelix6::SpinAfterContact;

// Stand-ins for colliders: only their addresses are compared.
std::array<char, 8> colliderStore;
Collider2DComponent* collider(int i) {
    return i < 0 ? nullptr : reinterpret_cast<Collider2DComponent*>(&colliderStore[static_cast<std::size_t>(i)]);
}

// A cast's hits as the ball reads them: up to 16 on distinct colliders (one hit per collider),
// at the same few centres and distances often enough that meetings, corners and ties come up
// (signed zeros and NaN among the centres), and one spare entry after them holding anything.
struct CastCase {
    std::array<CircleCastHit2D, 17> hits{};
    int n = 0;
    const Collider2DComponent* last = nullptr;
};

CastCase makeCase(trelix::test::SeededRandom& random, int maxHits) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const std::array<float, 6> coords{0.0f, -0.0f, 1.5f, -2.25f, 1.5000001f, nan};
    const std::array<float, 4> distances{0.0f, 0.0f, 0.25f, 3.0f};
    CastCase c;
    c.n = random.below(maxHits + 1);
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        CircleCastHit2D& h = c.hits[i];
        // Distinct colliders among the n hits; the spare entries repeat any.
        h.collider = collider(static_cast<int>(i < static_cast<std::size_t>(c.n) ? i : random.below(8)) % 8);
        h.centroid = {random.pick(coords), random.pick(coords)};
        if (i > 0 && random.below(2)) h.centroid = c.hits[i - 1].centroid;
        h.distance = random.pick(distances);
    }
    // Shuffle which stand-in each of the n hits names, so `last` may be anywhere or nowhere.
    for (int i = c.n - 1; i > 0; --i) std::swap(c.hits[i].collider, c.hits[random.below(i + 1)].collider);
    const int pick = random.below(c.n + 3);
    c.last = pick < c.n ? c.hits[pick].collider : random.below(2) ? nullptr : collider(7);
    if (random.below(3) == 0 && c.n > 0) c.last = c.hits[0].collider;
    return c;
}

TEST(NextContactTest, TheNextHitIsThatOfTheScan) {
    trelix::test::SeededRandom random(20261228);
    int meetings = 0, none = 0, second = 0;
    for (int i = 0; i < 400000; ++i) {
        const CastCase c = makeCase(random, 3);
        const Trelix6::NextContact fast = FindNextContact(c.hits.data(), c.n, c.last);
        const Trelix6::NextContact scan = FindNextContactByScan(c.hits.data(), c.n, c.last);
        ASSERT_EQ(fast.index, scan.index) << "case " << i;
        ASSERT_EQ(fast.meeting, scan.meeting) << "case " << i;
        meetings += scan.meeting;
        none += scan.index < 0;
        second += scan.index == 1;
    }
    EXPECT_GT(meetings, 10000);
    EXPECT_GT(none, 10000);
    EXPECT_GT(second, 10000);
}

TEST(NextContactTest, ACornerIsFoundAsTheScanFindsIt) {
    trelix::test::SeededRandom random(99);
    int corners = 0;
    for (int i = 0; i < 400000; ++i) {
        const CastCase c = makeCase(random, 16);
        if (c.n == 0) continue;
        // Any hit of the cast may be the one found (a stuck cast takes the first ahead).
        const int found = random.below(c.n);
        const bool expected = IsCornerContactByScan(c.hits.data(), c.n, found, c.last);
        ASSERT_EQ(IsCornerContact(c.hits.data(), c.n, found, c.last), expected) << "case " << i;
        corners += expected;
    }
    EXPECT_GT(corners, 5000);
}

TEST(NextContactTest, TheSpinIsThatOfTheSelect) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    trelix::test::SeededRandom random(5);
    auto check = [](float normalX, float speed) {
        const float expected = normalX > 0.0f ? -speed : speed;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(SpinAfterContact(normalX, speed)), std::bit_cast<std::uint32_t>(expected))
            << normalX << " " << speed;
    };
    for (float x : {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -1e-30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()})
        for (float speed : {1080.0f, -1080.0f, 0.0f, -0.0f}) check(x, speed);
    for (int i = 0; i < 100000; ++i) check(random.range(-1.0f, 1.0f), 1080.0f);
}

}  // namespace
