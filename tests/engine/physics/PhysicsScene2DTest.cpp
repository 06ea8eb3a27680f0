// Scene-level behaviour: several colliders, ordering and the cap, filters, handles, moves
// and bad input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsScene2D.h"

namespace engine {
namespace {

constexpr std::int32_t kAll = -1;
const Rect kBoard{-3.52f, -4.8f, 7.04f, 12.8f};

ColliderDesc2D at(Vector2 position, int layer = 9, std::uintptr_t owner = 0) {
    ColliderDesc2D d;
    d.position = position;
    d.layer = layer;
    d.owner = owner;
    return d;
}

class PhysicsScene2DTest : public ::testing::TestWithParam<bool> {
protected:
    // Each test runs without and with the broadphase grid.
    PhysicsScene2D scene = GetParam() ? PhysicsScene2D(kBoard, 0.64f) : PhysicsScene2D();
    std::array<CastHit2D, 16> hits{};
};

TEST_P(PhysicsScene2DTest, KeepsTheSixteenNearestInDistanceOrder) {
    // Twenty bricks in a column, added top first so that order of adding is not distance order.
    std::vector<ColliderHandle> bricks;
    for (int row = 19; row >= 0; --row) bricks.push_back(scene.addBox({0.6f, 0.3f}, at({0.0f, -4.0f + 0.4f * row})));
    int n = scene.circleCast({0, -6}, 0.1f, {0, 1}, 9999, kAll, hits);
    ASSERT_EQ(n, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(hits[i].collider, bricks[19 - i]) << i;
        EXPECT_NEAR(hits[i].distance, 2.0f - 0.15f - 0.1f + 0.4f * i, 1e-4f);
        EXPECT_EQ(hits[i].normal, Vector2(0, -1));
    }
    std::array<CastHit2D, 3> few{};
    ASSERT_EQ(scene.circleCast({0, -6}, 0.1f, {0, 1}, 9999, kAll, few), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(few[i].collider, bricks[19 - i]);
}

TEST_P(PhysicsScene2DTest, EqualDistancesFollowRegistrationOrder) {
    // Two boxes met at the same distance; the later-added one is in the lower slot after a
    // removal, so slot order and registration order differ.
    ColliderHandle spare = scene.addBox({1, 1}, at({-2, 3}));
    ColliderHandle upper = scene.addBox({1, 1}, at({2, 0.6f}));
    ASSERT_TRUE(scene.remove(spare));
    ColliderHandle lower = scene.addBox({1, 1}, at({2, -0.6f}));
    ASSERT_EQ(lower.index, spare.index);
    ASSERT_EQ(scene.circleCast({-2, 0}, 0.5f, {1, 0}, 10, kAll, hits), 2);
    EXPECT_EQ(hits[0].distance, hits[1].distance);
    EXPECT_EQ(hits[0].collider, upper);
    EXPECT_EQ(hits[1].collider, lower);
}

TEST_P(PhysicsScene2DTest, OneHitPerColliderAtItsEarliestContact) {
    // A zig-zag chain crossed three times still gives one hit, the first crossing.
    const Vector2 zig[] = {{-1, 1}, {1, 1}, {-1, 2}, {1, 2}, {-1, 3}};
    ColliderHandle chain = scene.addEdgeChain(zig, at({0, 0}, 10));
    ASSERT_EQ(scene.circleCast({0, -2}, 0.1f, {0, 1}, 20, kAll, hits), 1);
    EXPECT_EQ(hits[0].collider, chain);
    EXPECT_NEAR(hits[0].distance, 2.9f, 1e-5f);
}

TEST_P(PhysicsScene2DTest, LayerMaskAndEnabledFlagFilter) {
    ColliderHandle brick = scene.addBox({1, 1}, at({0, 0}, 9));
    ColliderHandle hidden = scene.addBox({1, 1}, at({0, 2}, 8));
    ColliderHandle wall = scene.addBox({1, 1}, at({0, 4}, 10));
    auto firstHit = [&](std::int32_t mask) {
        int n = scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, mask, hits);
        return n > 0 ? hits[0].collider : ColliderHandle{};
    };
    EXPECT_EQ(firstHit(1 << 10), wall);
    EXPECT_EQ(firstHit(19968), brick);       // bricks, walls, return bound, iron block
    EXPECT_EQ(firstHit(1 << 8), hidden);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, -257, hits), 2);  // all but layer 8
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, 0, hits), 0);

    ASSERT_TRUE(scene.setEnabled(brick, false));
    EXPECT_EQ(firstHit(19968), wall);
    ASSERT_TRUE(scene.setLayer(brick, 9));
    ASSERT_TRUE(scene.setEnabled(brick, true));
    ASSERT_TRUE(scene.setLayer(brick, 0));  // an extra-ball brick leaves every cast layer
    EXPECT_EQ(firstHit(19968), wall);
}

TEST_P(PhysicsScene2DTest, MovedCollidersAreCastAgainstWhereTheyNowAre) {
    ColliderHandle brick = scene.addBox({0.6f, 0.6f}, at({0, 3}));
    // Drop it row by row to below the board (out of the grid) and back up.
    for (int row = 0; row < 20; ++row) {
        float y = 3.0f - 0.64f * row;
        ASSERT_TRUE(scene.setPosition(brick, {0, y}));
        ASSERT_EQ(scene.circleCast({0, -15}, 0.1f, {0, 1}, 50, kAll, hits), 1) << row;
        EXPECT_NEAR(hits[0].distance, y - 0.3f - 0.1f + 15.0f, 1e-4f) << row;
    }
    ASSERT_TRUE(scene.setPlacement(brick, {1, 0}, 90.0f, {2, 1}));  // 1.2 wide, 0.6 high, turned
    ASSERT_EQ(scene.circleCast({-2, 0}, 0.1f, {1, 0}, 50, kAll, hits), 1);
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.3f - 0.1f, 1e-5f);
    // The offset is scaled and turned with the body: local x 0.02..0.62, doubled, turned up.
    ASSERT_TRUE(scene.setBox(brick, {0.6f, 0.6f}, {0.32f, 0.0f}));
    ASSERT_EQ(scene.circleCast({1, -3}, 0.1f, {0, 1}, 50, kAll, hits), 1);
    EXPECT_NEAR(hits[0].distance, 3.0f + 0.04f - 0.1f, 1e-5f);
}

TEST_P(PhysicsScene2DTest, HandlesStaySafeAfterRemoval) {
    ColliderHandle a = scene.addBox({1, 1}, at({0, 0}, 9, 42));
    EXPECT_TRUE(scene.contains(a));
    EXPECT_EQ(scene.owner(a), 42u);
    ASSERT_TRUE(scene.remove(a));
    EXPECT_FALSE(scene.remove(a));
    ColliderHandle b = scene.addBox({1, 1}, at({0, 0}, 11, 7));
    EXPECT_EQ(b.index, a.index);
    EXPECT_NE(a, b);
    EXPECT_FALSE(scene.contains(a));
    EXPECT_EQ(scene.find(a), nullptr);
    EXPECT_EQ(scene.layer(a), -1);
    EXPECT_EQ(scene.owner(a), 0u);
    EXPECT_FALSE(scene.isEnabled(a));
    EXPECT_FALSE(scene.setPosition(a, {5, 5}));
    EXPECT_FALSE(scene.setEnabled(a, false));
    EXPECT_FALSE(scene.setLayer(a, 3));
    EXPECT_FALSE(scene.contains(ColliderHandle{}));
    // The newcomer is untouched by the stale handle.
    EXPECT_EQ(scene.layer(b), 11);
    ASSERT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, kAll, hits), 1);
    EXPECT_EQ(hits[0].collider, b);
    EXPECT_EQ(hits[0].owner, 7u);  // the hit names the owner of the collider now in the slot
    ASSERT_TRUE(scene.setOwner(b, 8));
    ASSERT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, kAll, hits), 1);
    EXPECT_EQ(hits[0].owner, 8u);
    EXPECT_EQ(scene.colliderCount(), 1);
    scene.clear();
    EXPECT_EQ(scene.colliderCount(), 0);
    EXPECT_FALSE(scene.contains(b));
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 20, kAll, hits), 0);
}

TEST_P(PhysicsScene2DTest, GeometryReadsForOutlines) {
    ColliderDesc2D d = at({1, 2});
    d.offset = {0.32f, 0.64f};
    ColliderHandle box = scene.addBox({1.24f, 1.88f}, d);
    const Collider2D* c = scene.find(box);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shape(), ColliderShape2D::Box);
    EXPECT_NEAR(c->bounds().min.x, 1 + 0.32f - 0.62f, 1e-6f);
    EXPECT_NEAR(c->bounds().max.y, 2 + 0.64f + 0.94f, 1e-6f);
    EXPECT_EQ(c->worldPoints().size(), 4u);

    const Vector2 tri[] = {{0, 0}, {1, 0}, {0, 1}};
    const Collider2D* p = scene.find(scene.addPolygon(tri, at({3, 0})));
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->localPoints().size(), 3u);
    EXPECT_EQ(p->localPoints()[1], Vector2(1, 0));
    EXPECT_EQ(p->worldPoints()[1], Vector2(4, 0));
    EXPECT_EQ(p->position(), Vector2(3, 0));
}

TEST_P(PhysicsScene2DTest, BadInputIsLoggedAndSafe) {
    LogCapture log;
    const Vector2 two[] = {{0, 0}, {1, 0}};
    const Vector2 flat[] = {{0, 0}, {1, 0}, {2, 0}};
    EXPECT_FALSE(scene.addPolygon(two).isSet());
    EXPECT_FALSE(scene.addPolygon(flat).isSet());
    EXPECT_FALSE(scene.addEdgeChain(std::span<const Vector2>(two, 1)).isSet());
    EXPECT_FALSE(scene.addBox({-1, 1}).isSet());
    EXPECT_FALSE(scene.addBox({NAN, 1}).isSet());
    ColliderDesc2D badPlace;
    badPlace.position = {INFINITY, 0};
    EXPECT_FALSE(scene.addBox({1, 1}, badPlace).isSet());
    EXPECT_EQ(scene.colliderCount(), 0);
    EXPECT_GE(log.errors().size(), 6u);

    // A layer out of range falls back to 0; a concave polygon becomes its hull.
    log.clear();
    ColliderHandle layered = scene.addBox({1, 1}, at({0, 0}, 40));
    EXPECT_EQ(scene.layer(layered), 0);
    EXPECT_TRUE(log.contains("outside 0..31"));
    const Vector2 dart[] = {{-1, -1}, {0, 1}, {1, -1}, {0, 0}};  // concave at (0, 0)
    ColliderHandle hull = scene.addPolygon(dart, at({10, 0}));
    ASSERT_TRUE(hull.isSet());
    EXPECT_TRUE(log.contains("not convex"));
    EXPECT_EQ(scene.find(hull)->worldPoints().size(), 3u);
    // The hull's bottom edge is the straight line y = -1, not the dent.
    ASSERT_EQ(scene.circleCast({10, -3}, 0.1f, {0, 1}, 10, 1 << 9, hits), 1);
    EXPECT_NEAR(hits[0].distance, 1.9f, 1e-5f);

    log.clear();
    EXPECT_FALSE(scene.setPosition(layered, {NAN, 0}));
    EXPECT_FALSE(scene.setLayer(layered, 32));
    EXPECT_EQ(scene.layer(layered), 0);
    EXPECT_EQ(scene.circleCast({NAN, 0}, 0.1f, {0, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, -0.1f, {0, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, -1, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, INFINITY}, 0.1f, {0, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {-INFINITY, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, NAN}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, INFINITY, {0, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, NAN, {0, 1}, 10, kAll, hits), 0);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, NAN, kAll, hits), 0);
    EXPECT_EQ(log.errors().size(), 11u);
    EXPECT_EQ(scene.circleCast({0, -3}, 0.1f, {0, 1}, 10, kAll, std::span<CastHit2D>{}), 0);
}

TEST_P(PhysicsScene2DTest, LongCastsCrossTheBoardAndReachFarWalls) {
    // A full board of bricks, side walls well outside the grid, a cast that starts below
    // the grid and leaves it.
    for (int col = 0; col < 11; ++col)
        for (int row = 0; row < 13; ++row)
            scene.addBox({0.6f, 0.6f}, at({-3.2f + 0.64f * col, -4.16f + 0.64f * row}));
    ColliderHandle ceiling = scene.addBox({20, 10}, at({0, 1000}, 10));
    int n = scene.circleCast({3.2f, -20}, 0.09f, {0, 1}, 9999, 1 << 10, hits);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0].collider, ceiling);
    EXPECT_NEAR(hits[0].distance, 1020.0f - 5.0f - 0.09f, 1e-2f);
    // Up column 0: its thirteen bricks in order, then the ceiling.
    n = scene.circleCast({-3.2f, -20}, 0.09f, {0, 1}, 9999, kAll, hits);
    ASSERT_EQ(n, 14);  // 13 bricks of column 0 and the ceiling
    EXPECT_EQ(hits[13].collider, ceiling);
    for (int i = 1; i < n; ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

INSTANTIATE_TEST_SUITE_P(Broadphase, PhysicsScene2DTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Grid" : "NoGrid"; });

TEST(PhysicsScene2DGrid, BadGridFallsBackToTestingEverything) {
    LogCapture log;
    PhysicsScene2D scene(Rect{0, 0, 10, 10}, 0.0f);
    EXPECT_TRUE(log.contains("bad broadphase grid"));
    scene.addBox({1, 1}, at({5, 5}));
    std::array<CastHit2D, 4> hits{};
    EXPECT_EQ(scene.circleCast({5, 0}, 0.1f, {0, 1}, 10, kAll, hits), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PhysicsScene2DGrid, AFarContactSeenEarlyDoesNotHideANearerOne) {
    // The slanted edge lies over the cast's first cells but is met only near its low end;
    // the small box further along the walk is nearer and must win the single slot.
    PhysicsScene2D scene(Rect{-3.52f, -4.8f, 7.04f, 12.8f}, 0.64f);
    const Vector2 slant[] = {{-3.4f, 1.0f}, {3.4f, 0.05f}};
    ColliderHandle edge = scene.addEdgeChain(slant);
    ColliderHandle box = scene.addBox({0.2f, 0.2f}, at({1.0f, 0.0f}));
    std::array<CastHit2D, 1> one{};
    ASSERT_EQ(scene.circleCast({-3.3f, 0}, 0.09f, {1, 0}, 9999, kAll, one), 1);
    EXPECT_EQ(one[0].collider, box);
    std::array<CastHit2D, 2> two{};
    ASSERT_EQ(scene.circleCast({-3.3f, 0}, 0.09f, {1, 0}, 9999, kAll, two), 2);
    EXPECT_EQ(two[1].collider, edge);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PhysicsScene2DWalls, BallTouchingASideWallAtLaunchMeetsTheFarSide) {
    PhysicsScene2D scene(kBoard, 0.64f);
    ColliderHandle left = scene.addBox({10, 40}, at({-3.52f - 5.0f, 0}, 10));
    ColliderHandle right = scene.addBox({10, 40}, at({3.52f + 5.0f, 0}, 10));
    const float r = 0.09f;
    std::array<CastHit2D, 16> hits{};
    // Launched away from the wall it touches, and straight up along it.
    for (Vector2 dir : {Vector2{1, 0.2f}, Vector2{0, 1}}) {
        int n = scene.circleCast({-3.52f + r, -4.4f}, r, dir, 9999, 1 << 10, hits);
        ASSERT_GE(n, dir.x > 0 ? 1 : 0);
        for (int i = 0; i < n; ++i) EXPECT_NE(hits[i].collider, left);
        if (dir.x > 0) {
            EXPECT_EQ(hits[0].collider, right);
        }
    }
    // Aimed into it, the wall is met at once.
    ASSERT_GE(scene.circleCast({-3.52f + r, -4.4f}, r, {-1, 1}, 9999, 1 << 10, hits), 1);
    EXPECT_EQ(hits[0].collider, left);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].normal, Vector2(1, 0));
}

}  // namespace
}  // namespace engine
