/*
 * Puts box, polygon and edge colliders on game objects and fires circle casts at them to check
 * what the physics queries see, and from which moment. Tests build objects, often through box(),
 * shoot along +x from the origin with castRight(), and read the component, centroid or count that
 * comes back. Moves and layer changes reach the queries through a sync, run by engine.step() or
 * asked for by hand, so the order of change, sync and cast decides the outcome. Expected centroids
 * are the x of the struck face minus the 0.1 radius.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/colliders/EdgeCollider2D.h"
#include "engine/colliders/Physics2D.h"
#include "engine/colliders/PhysicsWorld2D.h"
#include "engine/colliders/PolygonCollider2D.h"

using namespace engine;

namespace {

class ColliderBridgeTest : public ::testing::Test {
protected:
    // The engine is made current first because the Physics2D calls below take no engine argument.
    ColliderBridgeTest() { engine.makeCurrent(); scene = &engine.createScene("Main", 1); engine.setActiveScene(*scene); }

    // The position is set before the collider is added, so the collider starts out at pos and can
    // be cast at without a sync. Moving the object afterwards leaves the queries at the old place
    // until the next one.
    GameObject& box(const char* name, Vector2 pos, int layer, Vector2 size = {1, 1}) {
        GameObject& go = engine.createObject(name);
        go.setLayer(layer);
        go.transform().setPosition({pos.x, pos.y, 0});
        go.addComponent<BoxCollider2D>(size);
        return go;
    }
    // First hit of a unit-radius-0.1 cast from the origin going right.
    CircleCastHit2D castRight(std::int32_t mask = -1, int* count = nullptr) {
        // Sixteen slots are more than the colliders a test here places, so the count is not cut
        // short by the buffer.
        std::array<CircleCastHit2D, 16> hits{};
        int n = Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 100.0f, mask, hits);
        if (count) *count = n;
        return n > 0 ? hits[0] : CircleCastHit2D{};
    }

    Engine engine;
    Scene* scene = nullptr;
};

TEST_F(ColliderBridgeTest, CastReturnsTheOwningComponentNearestFirst) {
    // The far box is created first, so hits returned in creation order would fail the test.
    GameObject& far = box("far", {8, 0}, 9);
    GameObject& near = box("near", {4, 0}, 10);
    int n = 0;
    CircleCastHit2D hit = castRight(-1, &n);
    EXPECT_EQ(n, 2);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->gameObject(), &near);
    // The near face is at 4 - 0.5 = 3.5, and the circle's centre stops one radius before it, at
    // 3.4.
    EXPECT_NEAR(hit.centroid.x, 3.4f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // The layer mask leaves the near wall out.
    hit = castRight(1 << 9);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(&hit.collider->gameObject(), &far);
}

TEST_F(ColliderBridgeTest, InactiveDisabledAndDestroyingCollidersAreNotHit) {
    GameObject& a = box("a", {4, 0}, 9);
    // Kept so that the cast after reactivation can be checked to return this same component.
    auto* col = a.getComponent<BoxCollider2D>();
    a.setActive(false);
    EXPECT_EQ(castRight().collider, nullptr);
    a.setActive(true);
    EXPECT_EQ(castRight().collider, col);
    col->setEnabled(false);
    EXPECT_EQ(castRight().collider, nullptr);
    col->setEnabled(true);
    engine.destroy(a);
    EXPECT_EQ(castRight().collider, nullptr);  // gone at once for queries
    // Ends the frame in which the object was destroyed; after it the collider must be off the
    // world's register as well as out of the queries.
    engine.step(0.016f);
    EXPECT_EQ(PhysicsWorld2D::of(engine).registeredCount(), 0);
}

TEST_F(ColliderBridgeTest, CastsThatStopEarlyAgreeWithTheFullCastUpToTheHitThatDecides) {
    // The circle starts inside one box; another lies ahead, a third far beyond, and one on
    // the way is being destroyed.
    GameObject& inside = box("inside", {0, 0}, 9);
    GameObject& ahead = box("ahead", {3, 0}, 9);
    box("far", {8, 0}, 9);
    // Spans x 1.4 to 1.6, between the first two boxes. If a cast still saw it, the full cast would
    // count four hits and it would take index 1 from the box ahead.
    GameObject& going = box("going", {1.5f, 0}, 9, {0.2f, 0.2f});
    engine.destroy(going);
    auto* insideCollider = inside.getComponent<BoxCollider2D>();
    std::array<CircleCastHit2D, 16> full{}, early{};
    const int n = Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 100.0f, -1, full);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(full[0].collider, insideCollider);
    EXPECT_EQ(full[0].distance, 0.0f);
    EXPECT_EQ(&full[1].collider->gameObject(), &ahead);
    // Compares the first entries of early with those of full, using exact equality, so an early
    // stop may not change even the last bit of a hit. Entries after the leading ones are left
    // unchecked, since a cast may return more than it had to. Each call below runs its cast as an
    // argument, so early is filled before this body reads it.
    auto expectLeading = [&](int count, int leading) {
        ASSERT_GE(count, leading);
        for (int i = 0; i < leading; ++i) {
            EXPECT_EQ(early[i].collider, full[i].collider) << i;
            EXPECT_EQ(early[i].distance, full[i].distance) << i;
            EXPECT_EQ(early[i].centroid, full[i].centroid) << i;
            EXPECT_EQ(early[i].normal, full[i].normal) << i;
            EXPECT_EQ(early[i].point, full[i].point) << i;
        }
    };
    // Looking ahead: the overlap, then the first box moved into.
    expectLeading(Physics2D::CircleCastUntilFirstAhead({0, 0}, 0.1f, {1, 0}, 100.0f, -1, early), 2);
    // Past the box it starts in: the same two.
    expectLeading(Physics2D::CircleCastUntilFirst({0, 0}, 0.1f, {1, 0}, 100.0f, -1, early, insideCollider), 2);
    // Passing nothing, the overlap decides.
    expectLeading(Physics2D::CircleCastUntilFirst({0, 0}, 0.1f, {1, 0}, 100.0f, -1, early, nullptr), 1);
}

TEST_F(ColliderBridgeTest, MovesReachQueriesOnlyWhenSynced) {
    GameObject& a = box("a", {4, 0}, 9);
    // At y = 5 the box covers 4.5 to 5.5, out of reach of a circle that sweeps y -0.1 to 0.1. A
    // hit therefore proves that the query still uses the old place.
    a.transform().setPosition({4, 5, 0});
    EXPECT_NE(castRight().collider, nullptr);  // still where it was synced
    a.getComponent<BoxCollider2D>()->syncTransform();
    EXPECT_EQ(castRight().collider, nullptr);
    a.transform().setPosition({6, 0, 0});
    engine.step(0.016f);  // every frame begins with a sync
    CircleCastHit2D hit = castRight();
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_NEAR(hit.centroid.x, 5.4f, 1e-4f);
    // A layer change travels with the sync as well.
    a.setLayer(0);
    Physics2D::SyncTransforms();
    EXPECT_EQ(castRight(1 << 9).collider, nullptr);
}

TEST_F(ColliderBridgeTest, AColliderFollowsItsParentAndANewParentAtTheNextSync) {
    GameObject& holder = engine.createObject("holder");
    GameObject& child = holder.createChild("child");
    child.setLayer(9);
    child.transform().setLocalPosition({4, 0, 0});
    child.addComponent<BoxCollider2D>(Vector2{1, 1});
    engine.step(0.016f);
    EXPECT_NEAR(castRight().centroid.x, 3.4f, 1e-4f);
    // Only the parent is touched: the child's local x stays 4 while its world x becomes 5, which
    // puts the hit at 5 - 0.5 - 0.1 = 4.4.
    holder.transform().setPosition({1, 0, 0});
    engine.step(0.016f);
    EXPECT_NEAR(castRight().centroid.x, 4.4f, 1e-4f) << "the parent's move reaches the collider";
    engine.step(0.016f);
    EXPECT_NEAR(castRight().centroid.x, 4.4f, 1e-4f) << "standing still keeps the place";
    GameObject& other = engine.createObject("other");
    other.transform().setPosition({2, 0, 0});
    // The child keeps its local position, not its world position: 2 + 4 = 6 gives a hit at 5.4,
    // where keeping world x 5 would give 4.4.
    child.setParent(&other);
    engine.step(0.016f);
    EXPECT_NEAR(castRight().centroid.x, 5.4f, 1e-4f) << "a new parent moves it too";
}

TEST_F(ColliderBridgeTest, ShapeChangesPolygonsAndEdgesAndGrid) {
    GameObject& a = box("a", {4, 0}, 9);
    // The arguments are size, then offset. The centre moves to 4 + 1 = 5 and the hit to 4.4, with
    // no sync in between: a shape change reaches the queries directly.
    a.getComponent<BoxCollider2D>()->setShape({1, 1}, {1, 0});
    EXPECT_NEAR(castRight().centroid.x, 4.4f, 1e-4f);

    GameObject& p = engine.createObject("poly");
    p.transform().setPosition({2, 0, 0});
    // The side from (0, -1) to (0, 1) faces the cast at world x 2, in front of the box. The edge
    // added later stands at x 1, so each new shape becomes the nearest hit.
    std::vector<Vector2> tri{{0, -1}, {1, 0}, {0, 1}};
    p.addComponent<PolygonCollider2D>(tri);
    EXPECT_EQ(&castRight().collider->gameObject(), &p);

    GameObject& e = engine.createObject("edge");
    e.transform().setPosition({1, 0, 0});
    std::vector<Vector2> line{{0, -1}, {0, 1}};
    e.addComponent<EdgeCollider2D>(line);
    EXPECT_EQ(&castRight().collider->gameObject(), &e);

    // Switched on after the colliders exist, so those already placed must be found through the
    // grid too. A count of three shows that none is lost or reported twice.
    Physics2D::UseGrid(Rect(-10, -10, 20, 20), 1.0f);
    int n = 0;
    castRight(-1, &n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(&castRight().collider->gameObject(), &e);
}

// The frame's sync passes over the colliders only when something they follow has changed; each
// case changes one such thing after frames in which nothing did, and the next frame must see it.
TEST_F(ColliderBridgeTest, EveryChangeAColliderFollowsReachesTheNextFrameAfterIdleFrames) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture. That is why the stranger
        // case reaches the engine through Engine::get() instead of the fixture's member.
        void (*change)(GameObject& top, GameObject& holder, GameObject& stranger);
        float expectX;  // the first hit's centre, or -1 for no hit on layer 9
    };
    // The box starts at world x 4, hit at 3.4. A move by 1 gives 4.4; a quarter turn puts the box
    // at (0, 4), off the ray; doubling puts its centre at 8 and its face at 7, hence 6.9; a parent
    // at -1 puts its centre at 3, hence 2.4.
    const Case cases[] = {
        {"the top parent moves", [](GameObject& top, GameObject&, GameObject&) { top.transform().setPosition({1, 0, 0}); }, 4.4f},
        {"the holder turns", [](GameObject&, GameObject& holder, GameObject&) { holder.transform().setLocalRotation(90.0f); }, -1.0f},
        {"the holder is scaled", [](GameObject&, GameObject& holder, GameObject&) { holder.transform().setLocalScale({2, 2, 1}); }, 6.9f},
        {"the layer changes", [](GameObject&, GameObject& holder, GameObject&) { holder.child(0)->setLayer(3); }, -1.0f},
        {"the top parent goes inactive", [](GameObject& top, GameObject&, GameObject&) { top.setActive(false); }, -1.0f},
        {"the holder moves under a stranger that then moves",
         [](GameObject&, GameObject& holder, GameObject& stranger) {
             // The two steps let the new parent settle and then pass an idle frame, so the
             // stranger's move is the one change left for the caller's step to pick up.
             holder.setParent(&stranger);
             Engine::get().step(0.016f);
             Engine::get().step(0.016f);
             stranger.transform().setPosition({-1, 0, 0});
         },
         2.4f},
    };
    for (const Case& c : cases) {
        GameObject& top = engine.createObject("top");
        GameObject& holder = top.createChild("holder");
        GameObject& child = holder.createChild("child");
        child.setLayer(9);
        child.transform().setLocalPosition({4, 0, 0});
        child.addComponent<BoxCollider2D>(Vector2{1, 1});
        GameObject& stranger = engine.createObject("stranger");
        GameObject& ball = engine.createObject("ball");
        engine.step(0.016f);
        // These frames are idle for the sync although the ball moves in them, because nothing a
        // collider follows has changed.
        for (int i = 0; i < 3; ++i) {
            ball.transform().setPosition({0, static_cast<float>(i) + 10.0f, 0});  // moves without a collider
            engine.step(0.016f);
        }
        ASSERT_NEAR(castRight(1 << 9).centroid.x, 3.4f, 1e-4f) << c.what;
        c.change(top, holder, stranger);
        engine.step(0.016f);
        const CircleCastHit2D hit = castRight(1 << 9);
        if (c.expectX < 0.0f) {
            EXPECT_EQ(hit.collider, nullptr) << c.what;
        } else {
            ASSERT_NE(hit.collider, nullptr) << c.what;
            EXPECT_NEAR(hit.centroid.x, c.expectX, 1e-4f) << c.what;
        }
        engine.destroy(top);
        // In the last case the holder hangs under the stranger, so destroying top alone would
        // leave its collider behind for the final cast.
        engine.destroy(stranger);
        engine.destroy(ball);
        engine.step(0.016f);
        EXPECT_EQ(castRight().collider, nullptr) << c.what << ": the destroyed collider stays in the scene";
    }
}

TEST_F(ColliderBridgeTest, ObjectsWithoutCollidersMoveWithoutWakingTheSync) {
    GameObject& wall = box("wall", {4, 0}, 9);
    GameObject& ball = engine.createObject("ball");
    engine.step(0.016f);
    // The counter is static and shared by all transforms, so the test compares it with this
    // reading and not with a fixed number.
    const std::uint64_t before = Transform::watchedChanges();
    ball.transform().setPosition({1, 2, 0});
    ball.setLayer(4);
    ball.setActive(false);
    EXPECT_EQ(Transform::watchedChanges(), before);
    // The wall carries a collider, so its move raises the count at once, before a step or sync
    // runs.
    wall.transform().setPosition({5, 0, 0});
    EXPECT_GT(Transform::watchedChanges(), before);
}

}  // namespace
