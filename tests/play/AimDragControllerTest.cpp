/*
 * Plays touches into the board's BallDragController and checks the direction it fires and the
 * guide lines it draws. World points are projected to the screen by the main camera and given to
 * the engine's input, a Step lets the session run, and the pointer handlers are then called
 * directly with default event data. The fixture puts its own OnFireAction in place, so each shot
 * ends up in `fired`. The order of input, step and handler matters, and Press and Release use
 * opposite orders.
 */
#include <cmath>

#include "ControllerTestFixture.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "play/aim/BallDragController.h"

namespace controllertest {
namespace {

class AimTest : public ControllerTest {
public:
    void SetUp() override {
        ControllerTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it reaches into the session.
        if (IsSkipped()) return;
        drag().OnFireAction = [this](engine::Vector2 d) { fired.push_back(d); };
        drag().Init();
        drag().SetReadyPressTouch(true);
    }
    BallDragController& drag() { return session->Board().DragController(); }
    engine::Vector3 launcher() { return session->Board().Launcher().transform().position(); }
    engine::Vector2 screenOf(engine::Vector3 world) {
        auto& e = session->Engine();
        return engine::Camera::main(e)->worldToScreen(e.screen(), world);
    }
    void Press(engine::Vector3 world) {
        session->Engine().input().pointerDown(screenOf(world));
        Step();
        drag().OnPointerDown({});
    }
    void MoveTo(engine::Vector3 world, int frames = 1) {
        session->Engine().input().pointerMove(screenOf(world));
        Step(frames);
    }
    // The handler runs while the input still holds the last dragged point. The pointer goes up at
    // the launcher only afterwards, so that position has no part in the shot.
    void Release() {
        drag().OnPointerUp({});
        session->Engine().input().pointerUp(screenOf(launcher()));
        Step();
    }
    bool GuideShown() { return drag().TheLineRenderers[0].get()->enabled(); }

    std::vector<engine::Vector2> fired;
};

TEST_F(AimTest, ReleaseFiresTheDirectionTheGuideShowed) {
    const engine::Vector3 target = launcher() + engine::Vector3{1.0f, 3.0f, 0.0f};
    Press(target);
    EXPECT_TRUE(GuideShown());
    MoveTo(target, 30);  // the filter settles
    const engine::Vector3 d = drag().Direction();
    // The offset (1, 3) has length sqrt(10), so the unit direction is about (0.316, 0.949).
    EXPECT_NEAR(d.x, 1.0f / std::sqrt(10.0f), 1e-3f);
    EXPECT_NEAR(d.y, 3.0f / std::sqrt(10.0f), 1e-3f);
    Release();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_FLOAT_EQ(fired[0].x, d.x);
    EXPECT_FLOAT_EQ(fired[0].y, d.y);
    EXPECT_FALSE(GuideShown());
    EXPECT_FALSE(drag().IsBegin());
}

TEST_F(AimTest, AimStraightLeftIsHeldFiveDegreesAboveTheHorizon) {
    Press(launcher() + engine::Vector3{-3.0f, 0.0f, 0.0f});
    MoveTo(launcher() + engine::Vector3{-3.0f, 0.0f, 0.0f}, 30);
    const engine::Vector3 d = drag().Direction();
    // The limit is measured from straight up, hence sine for x and cosine for y: 85 degrees gives
    // about (-0.996, 0.087).
    const float rad = 85.0f * 3.14159265f / 180.0f;
    EXPECT_NEAR(d.x, -std::sin(rad), 1e-4f);
    EXPECT_NEAR(d.y, std::cos(rad), 1e-4f);
    // The guide runs to the left wall and bounces back to the right.
    const auto& first = drag().TheLineRenderers[0].get()->positions();
    const auto& bounce = drag().TheLineRenderers[1].get()->positions();
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(bounce.size(), 3u);
    // Line points are relative to the launcher, so its x is added back. The guide ends one ball
    // radius short of the wall, where the ball's centre would turn.
    EXPECT_NEAR(launcher().x + first[2].x, -3.52f + drag().BallRadius(), 1e-3f);
    // The lines hang under the launcher, so they are drawn where they point.
    EXPECT_NEAR(drag().TheLineRenderers[0].get()->worldPosition(2).x, -3.52f + drag().BallRadius(), 1e-3f);
    EXPECT_NEAR(drag().TheLineRenderers[0].get()->worldPosition(0).y, launcher().y, 1e-4f);
    EXPECT_GT(bounce[2].x, bounce[0].x);
    EXPECT_NEAR((bounce[2] - bounce[0]).magnitude(), 2.0f, 1e-3f);
}

TEST_F(AimTest, FilterMovesAThirdOfTheWayPerFrame) {
    const engine::Vector3 a = launcher() + engine::Vector3{0.0f, 4.0f, 0.0f};
    const engine::Vector3 b = launcher() + engine::Vector3{3.0f, 4.0f, 0.0f};
    Press(a);
    MoveTo(a, 5);
    const engine::Vector2 from = drag().FilteredPoint();
    MoveTo(b);
    const engine::Vector2 to = screenOf(b);
    // One frame covers 0.334 of the gap: a gap of 300 pixels would move the point by 100.2. Both
    // targets have the same height, so x alone tells.
    EXPECT_NEAR(drag().FilteredPoint().x, from.x + 0.334f * (to.x - from.x), 0.01f);
}

TEST_F(AimTest, DraggingBelowThePlayAreaCancelsTheShot) {
    Press(launcher() + engine::Vector3{0.0f, 2.0f, 0.0f});
    // The cancel happens during the drag, before Release, so the later pointer-up finds no shot to
    // fire.
    MoveTo({0.0f, -6.0f, 0.0f}, 30);
    EXPECT_FALSE(drag().IsBegin());
    EXPECT_FALSE(GuideShown());
    Release();
    EXPECT_TRUE(fired.empty());
}

TEST_F(AimTest, ReleaseWhileAimingIsForbiddenFiresNothing) {
    drag().SetReadyPressTouch(false);
    Press(launcher() + engine::Vector3{0.5f, 2.0f, 0.0f});
    EXPECT_FALSE(GuideShown());
    Release();
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(drag().IsBegin());  // the touch stays begun until aiming is allowed again
}

TEST_F(AimTest, BricksDoNotShortenTheGuide) {
    ASSERT_TRUE(StartWithMap(MapWith({{5, 4, 50}, {5, 5, 50}, {5, 6, 50}})));
    drag().OnFireAction = [this](engine::Vector2 d) { fired.push_back(d); };
    // Called directly with a world point, which leaves out the press and the filter.
    drag().UpdateIndicator(launcher() + engine::Vector3{0.0f, 5.0f, 0.0f});
    const auto& first = drag().TheLineRenderers[0].get()->positions();
    ASSERT_EQ(first.size(), 3u);
    // Straight up through the bricks to the top wall.
    EXPECT_NEAR(launcher().y + first[2].y, 3.84f - drag().BallRadius(), 1e-3f);
}

}  // namespace
}  // namespace controllertest
