/*
 * Checks that the drawn board agrees with the play world, from the look of single bricks to whole
 * games won and lost. Each test places a few bricks whose cells decide the outcome, then aims
 * through the engine's pointer input as a player would. The views, the heads-up texts and the
 * result panels are compared with the world's own values. Requests for another stage are read from
 * the fixture's record, since no new stage really starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/controller/GameManager.h"
#include "play/controller/HeadlessGameManagerServices.h"
#include "play/controller/HeadlessPlayRuntime.h"
#include "screens/play/board/BallView.h"
#include "screens/play/board/BrickView.h"
#include "screens/play/board/PlayBoard.h"
#include "screens/play/PlayScreensFixture.h"

namespace Trelix6 {
namespace {

class PlayBoardTest : public PlayScreensFixture {};

// Mixes hit points of 1, 3, 5, 7 and 10 over three kinds of brick, so a label or colour taken from
// the wrong brick would show.
TEST_F(PlayBoardTest, BricksShowTheirHealthBandAndHitPoints) {
    Start(BoardMapOf({{"BLK001", 0, 10, 1}, {"BLK001", 3, 10, 5}, {"BLK001", 6, 10, 10}, {"BLK023", 8, 9, 7},
                      {"BLK005", 1, 12, 3}}));
    int checked = 0;
    for (ObjectBrick* brick : Bricks()) {
        auto* view = brick->gameObject().getComponent<BrickView>();
        ASSERT_NE(view, nullptr);
        engine::SpriteRenderer* body = view->Body();
        ASSERT_TRUE(body && body->isVisible()) << brick->DataID();
        // Only kinds marked for colouring take their colour from their hit points; the others are
        // checked for visibility and label alone.
        if (brick->TheBlockData().IsColorize) {
            engine::Color want;
            DataManager::GetNormalizedColor(brick->HealthPoint(), 10, want);
            EXPECT_EQ(body->color(), want) << "brick of " << brick->HealthPoint() << " hit points";
        }
        ASSERT_NE(view->HitPointLabel(), nullptr);
        EXPECT_EQ(view->HitPointLabel()->text(), std::to_string(brick->HealthPoint()));
        if (brick->DataID() == "BLK023") {  // two by two, standing on its lower-left cell
            EXPECT_FLOAT_EQ(body->size().x, 1.24f);
            EXPECT_FLOAT_EQ(body->size().y, 1.24f);
            // Cells are 0.64 wide, so the middle of a two-by-two block lies half a cell, 0.32,
            // right of and above the centre of its lower-left cell. Its drawn size of 1.24 is a
            // little less than the full 1.28.
            const engine::Vector3 centre = body->transform().position() - brick->transform().position();
            EXPECT_NEAR(centre.x, 0.32f, 1e-5f);
            EXPECT_NEAR(centre.y, 0.32f, 1e-5f);
            EXPECT_FLOAT_EQ(view->HitPointLabel()->fontSize(), 0.5f);
        }
        ++checked;
    }
    // Without this count the test would pass if the board had no bricks, as the loop would then
    // check nothing.
    EXPECT_EQ(checked, 5);
}

TEST_F(PlayBoardTest, DragShowsTheGuideAndReleaseFiresVisibleBalls) {
    Start(BoardMapOf({{"BLK001", 5, 8, 1}}));
    const engine::Vector3 launcher = board_->Launcher()->transform().position();
    engine::Input& input = engine_->input();
    // Aims one unit left and three up. The pointer stays down over the next frames, so the guide
    // can be examined before anything is fired.
    input.pointerDown(referenceOf(launcher + engine::Vector3{-1.0f, 3.0f, 0.0f}), engine::PointerSpace::Reference);
    Step(20);
    BallDragController& drag = *board_->DragController();
    ASSERT_TRUE(drag.IsBegin());
    engine::LineRenderer* line = drag.TheLineRenderers[0].get();
    ASSERT_TRUE(line && line->enabled());
    // The line runs from the launcher up and to the left, to the first wall.
    const engine::Vector3 end = line->worldPosition(2);
    EXPECT_LT(end.x, launcher.x);
    EXPECT_GT(end.y, launcher.y + 2.0f);
    EXPECT_NEAR(line->worldPosition(0).x, launcher.x, 1e-4f);

    // Released at the same point, so the shot keeps the direction that the guide showed.
    input.pointerUp(referenceOf(launcher + engine::Vector3{-1.0f, 3.0f, 0.0f}), engine::PointerSpace::Reference);
    Step(15);
    EXPECT_FALSE(line->enabled());
    std::vector<BallView*> views;
    board_->Balls()->getComponentsInChildren<BallView>(views, false);
    int away = 0;
    for (BallView* v : views) {
        engine::SpriteRenderer* s = v->Sprite();
        // Balls still waiting at the launcher are visible too, so only those more than half a unit
        // away count as fired.
        if (s && s->isVisible() && (s->transform().position() - launcher).magnitude() > 0.5f) ++away;
    }
    EXPECT_GE(away, 1) << "no ball drawn away from the launcher";
}

TEST_F(PlayBoardTest, ScoreFollowsTheWorldAndTheSuccessPanelLeadsToTheNextStage) {
    Start(BoardMapOf({{"BLK001", 5, 3, 1}}));
    EXPECT_EQ(TextOf(hudField("ScoreText")), "0");
    // Start sets three balls whatever the stage's own row says.
    EXPECT_EQ(board_->Hud().BallCountText()->text(), "x3");
    // Column 5, row 3 works out at (0, -2.24), so the shot is aimed straight at the brick. It has
    // one hit point, so a single hit wins the stage.
    const engine::Vector3 brick{-3.2f + 0.64f * 5.0f, -4.16f + 0.64f * 3.0f, 0.0f};
    Shoot(brick);
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(screens().LastResult(), PlayScreens::Result::Success) << "the one brick was not broken";
    EXPECT_EQ(TextOf(hudField("ScoreText")), std::to_string(gm().TheWorld().Score()));
    // Rules out a match between two zeros in the comparison above.
    EXPECT_GT(gm().TheWorld().Score(), 0);
    const std::string success = "OverlayCanvas/PopupRoot/UIGameResultSuccessPanel";
    EXPECT_TRUE(engine_->find(success)->activeInHierarchy());
    // The panel's button takes no press until its stars have been shown, so this wait is needed
    // for the press below as well.
    StepSeconds(2.1f);
    EXPECT_TRUE(ScreenFieldsOf(success, "ScoreStarAnims[0]")->find("Lit")->activeSelf());

    // Next asks for stage 2 and leaves the panel.
    Press(success, "NextBtn");
    // Stage index 0 was played, so index 1 is asked for, with the ad check on and no forced ad.
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Normal, 1, true, false}}));
    EXPECT_FALSE(engine_->find(success)->activeSelf());
}

// The brick stands in column 0 at the far left and the shot goes up to the right. Even if a ball
// came back to it, 99 hit points are far more than three balls are expected to take in one volley.
TEST_F(PlayBoardTest, ALostGameDeclinesTheLastChanceAndRetryStartsItAgain) {
    // A brick on row 1 reaches the bottom row when the first volley misses it.
    Start(BoardMapOf({{"BLK001", 0, 1, 99}}));
    const engine::Vector3 launcher = board_->Launcher()->transform().position();
    Shoot(launcher + engine::Vector3{2.0f, 3.0f, 0.0f}, 10);
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(screens().LastResult(), PlayScreens::Result::Failure);
    const std::string failure = "OverlayCanvas/PopupRoot/UIGameResultFailurePanel";
    EXPECT_TRUE(engine_->find(failure)->activeInHierarchy());
    // Makes the empty list at the end mean something: the bricks were still there when Retry was
    // pressed.
    ASSERT_FALSE(Bricks().empty());
    Press(failure, "RetryBtn");
    // The lost stage's bricks leave with it; the retry is asked for in the next frame.
    EXPECT_TRUE(plays_.empty());
    Step();
    // The same stage index is asked for again, this time with the ad forced, unlike the request
    // that Next makes.
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Normal, 0, true, true}}));
    EXPECT_TRUE(Bricks().empty());
}

}  // namespace
}  // namespace Trelix6
