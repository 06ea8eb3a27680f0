#include "PlayFixture.h"

#include <array>
#include <cmath>

#include "engine/colliders/Collider2DComponent.h"
#include "engine/colliders/Physics2D.h"
#include "play/core/ReflectCode.h"

namespace playtest {

class BallFlightTest : public PlayFixture {
protected:
    ObjectBall& launch(engine::Vector2 at, engine::Vector2 dir) {
        engine::GameObject& holder = engine.createObject("TestBall");
        ObjectBall* b = prefabs.CreateBall(holder);
        b->SetWorld(&world);
        b->Init(15.0f, host.ball);
        b->transform().setPosition({at.x, at.y, 0.0f});
        b->Shooting(dir.normalized());
        return *b;
    }
    // Colliders the ball's circle overlaps where it stands (touching does not count).
    int overlaps(const ObjectBall& b) {
        std::array<engine::CircleCastHit2D, 4> hits{};
        return engine::Physics2D::CircleCast(b.Position(), b.Radius, {0.0f, 0.0f}, 0.0f, Constant::CastBrickLayerMask,
                                             hits);
    }
    engine::Bounds2D boundsOf(engine::GameObject& go) {
        return go.getComponentInChildren<engine::Collider2DComponent>()->bounds();
    }
    // A start a whole number of exact float steps from a corner whose faces are x = faceX
    // (the ball on its right) and y = faceY (the ball below it), so that a shot up and to
    // the left touches both faces at one centre.
    static engine::Vector2 diagonalStart(float faceX, float faceY) {
        for (float g : {1.0f, 0.75f, 1.25f, 0.5f, 1.5f, 0.625f, 0.875f}) {
            const engine::Vector2 p{faceX + g, faceY - g};
            if (p.x - faceX == faceY - p.y) return p;
        }
        ADD_FAILURE() << "no exact diagonal start";
        return {faceX + 1.0f, faceY - 1.0f};
    }
    // Flies the ball into the corner and out again; the ball never stands inside a collider
    // and leaves along the mean of the two faces' normals (right and down).
    void expectCleanCornerExit(ObjectBall& b) {
        bool out = false;
        for (int frame = 0; frame < 60 && !out; ++frame) {
            step();
            ASSERT_EQ(overlaps(b), 0) << "inside a collider at frame " << frame << ", ball at " << b.Position().x
                                      << ", " << b.Position().y;
            out = b.Direction.y < 0.0f;
        }
        ASSERT_TRUE(out) << "the ball never reached the corner";
        EXPECT_NEAR(b.Direction.x, std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(b.Direction.y, -std::sqrt(0.5f), 1e-4f);
        for (int frame = 0; frame < 10; ++frame) {
            step();
            ASSERT_EQ(overlaps(b), 0) << "inside a collider after the corner, frame " << frame;
        }
    }
};

TEST_F(BallFlightTest, ABrickBrokenEarlierInTheFrameStillReflectsTheNextBall) {
    MapBuilder m(13);
    m.put(5, 6, "BLK001", 1).put(9, 11, "BLK001", 50);
    startNormal(m, 1);
    ObjectBrick* brick = brickAt(5, 6);
    ASSERT_NE(brick, nullptr);
    const float below = brick->transform().position().y - 2.0f;
    ObjectBall& first = launch({0.0f, below}, {0.0f, 1.0f});
    ObjectBall& second = launch({0.0f, below}, {0.0f, 1.0f});
    ASSERT_TRUE(stepUntil([&] { return first.Direction.y < 0.0f; }, 200));
    EXPECT_EQ(brickAt(5, 6), nullptr) << "the first ball breaks the brick";
    // Both balls met it in the same frame: the second one bounces as from a standing brick.
    EXPECT_LT(second.Direction.y, 0.0f);
    EXPECT_EQ(second.Position().y, first.Position().y);
}

TEST_F(BallFlightTest, ABallWhoseBrickIsGoneBeforeItArrivesFliesOnThroughItsPlace) {
    MapBuilder m(13);
    m.put(5, 6, "BLK001", 50);
    startNormal(m, 1);
    ObjectBrick* brick = brickAt(5, 6);
    ASSERT_NE(brick, nullptr);
    const float brickY = brick->transform().position().y;
    ObjectBall& ball = launch({0.0f, brickY - 2.0f}, {0.0f, 1.0f});
    ASSERT_EQ(ball.LastHitCollider(), brick->TheCollider) << "the ball is flying at the brick";
    engine.destroy(brick->gameObject());
    step();  // the brick and its collider are freed at the end of this frame
    ASSERT_TRUE(stepUntil([&] { return ball.Position().y > brickY + 0.5f || ball.Direction.y < 0.0f; }, 200));
    EXPECT_GT(ball.Direction.y, 0.0f) << "nothing reflected the ball where the brick stood";
    EXPECT_GT(ball.Position().y, brickY + 0.5f);
}

TEST_F(BallFlightTest, AShotIntoTheArenaCornerLeavesAlongTheMeanNormal) {
    MapBuilder m(13);
    m.put(9, 2, "BLK001", 50);
    startNormal(m, 1);
    const float left = boundsOf(*arena->find("BoundLeft")).max.x;
    const float top = boundsOf(*arena->find("BoundUp")).min.y;
    ObjectBall& b = launch(diagonalStart(left, top), {-1.0f, 1.0f});
    expectCleanCornerExit(b);
}

TEST_F(BallFlightTest, AShotIntoTheCornerOfTwoBricksLeavesAlongTheMeanNormal) {
    MapBuilder m(13);
    m.put(4, 6, "BLK001", 100).put(5, 7, "BLK001", 100);
    startNormal(m, 1);
    // The right face of (4, 6) and the bottom face of (5, 7) make a corner the ball fits in.
    const float right = brickAt(4, 6)->TheCollider->bounds().max.x;
    const float bottom = brickAt(5, 7)->TheCollider->bounds().min.y;
    ObjectBall& b = launch(diagonalStart(right, bottom), {-1.0f, 1.0f});
    expectCleanCornerExit(b);
    EXPECT_EQ(brickAt(4, 6)->HealthPoint() + brickAt(5, 7)->HealthPoint(), 199) << "one contact, one hit";
}

TEST_F(BallFlightTest, ABallStandingInTwoCollidersStillMoves) {
    MapBuilder m(13);
    m.put(9, 2, "BLK001", 50);
    startNormal(m, 1);
    // A ball that got into the top wall near its outer face, just overlapping the right wall:
    // both report it at distance 0 at one spot, and their mean normal points where no
    // collider lies. It must still fly on rather than re-meet the same spot every frame.
    const float inRight = boundsOf(*arena->find("BoundRight")).min.x - 0.02f;
    const float inTop = boundsOf(*arena->find("BoundUp")).max.y - 1.0f;
    ObjectBall& b = launch({inRight, inTop}, {-1.0f, 1.0f});
    const engine::Vector2 start = b.Position();
    step(30);
    EXPECT_NE(b.Position(), start) << "the ball stands still where two colliders meet";
}

// A brick's answer is read as one of the five codes; anything else reflects the ball.
TEST(BallReflectCodeTest, UnknownAnswersReflect) {
    const std::array<std::pair<std::int32_t, ReflectCode>, 9> cases{{{0, ReflectCode::Pass},
                                                                     {1, ReflectCode::Reflect},
                                                                     {2, ReflectCode::Fan},
                                                                     {3, ReflectCode::Warp},
                                                                     {4, ReflectCode::Rotator},
                                                                     {5, ReflectCode::Reflect},
                                                                     {-1, ReflectCode::Reflect},
                                                                     {100, ReflectCode::Reflect},
                                                                     {INT32_MIN, ReflectCode::Reflect}}};
    for (const auto& [answer, read] : cases) EXPECT_EQ(ToReflectCode(answer), read) << "answer " << answer;
}

}  // namespace playtest
