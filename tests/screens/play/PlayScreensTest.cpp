/*
 * Checks the heads-up panel, the result panels and the pause rule by playing short stages on the
 * shared fixture. Where timing or first-frame state matters, a test starts the stage itself and
 * counts frames; elsewhere it uses Start, which waits until aiming is possible. Some checks call
 * static rules directly with plain numbers, and two of those tests then see the same rule at work
 * on a real panel.
 */
#include <cmath>

#include "data/user/UserData.h"
#include "engine/base/CalendarTime.h"
#include "engine/base/WallClock.h"
#include "engine/ui/Slider.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreensFixture.h"
#include "screens/play/result/ResultTimeLeft.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;

// A brick far from the launcher that a shot straight up never reaches.
std::shared_ptr<StageMapData> FarBrick() { return BoardMapOf({{"BLK001", 10, 12, 50}}); }

// Short readers for the score bar and its three stars, numbered from 0. A star counts as lit when
// its Lit child is active itself, whatever its parents are.
class PlayScreensTest : public PlayScreensFixture {
protected:
    bool Lit(int star) { return hudField(ScreenFields::Indexed("ScoreStarAnims", star))->find("Lit")->activeSelf(); }
    float StarX(int star) { return hudField(ScreenFields::Indexed("ScoreStarAnims", star))->transform().localPosition().x; }
    float Bar() { return hudField("ScoreBarSlider")->getComponent<engine::Slider>()->value(); }
};

// Starts the stage without Start, because waiting for the aim would step past the empty bar and
// the first star's delay.
TEST_F(PlayScreensTest, NormalStageOpensWithAnEmptyBarAndLightsTheFirstStarAfterItsDelay) {
    StageData row = StageRow(0);
    row.Star2Score = 380;
    row.Star3Score = 640;
    gm().StartNormalStageWithMap(0, FarBrick(), row);
    Step();
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_FALSE(Lit(0));
    // The middle star stands in proportion to its score: 380 of 640 is 0.59375 of the way from the
    // first star to the third.
    EXPECT_NEAR(StarX(1), StarX(0) + (StarX(2) - StarX(0)) * 380.0f / 640.0f, 0.01f);
    EXPECT_TRUE(hudField("NormalModeRTTrans")->activeSelf());
    EXPECT_FALSE(hudField("InfinityModeRTTrans")->activeSelf());
    // With the step above this makes 78 frames, about 1.11 seconds, just short of the delay. The
    // next 14 frames bring it to about 1.31 seconds, just past it.
    StepSeconds(1.1f);
    EXPECT_FALSE(Lit(0)) << "star 0 lit before 1.2 s";
    StepSeconds(0.2f);
    EXPECT_TRUE(Lit(0));
    EXPECT_FALSE(Lit(1));
    // One star is reached without any score, since no shot has been fired.
    EXPECT_EQ(hud().LastRankCount(), 1);
}

// With a third-star score of zero there is no ratio to place the middle star or fill the bar by.
// The panel is expected to treat the target as reached, so all three stars light without a shot.
TEST_F(PlayScreensTest, AStageWithoutAThirdStarScoreFillsTheBarAndPutsTheMiddleStarOnTheThird) {
    StageData row = StageRow(0);
    row.Star2Score = 0;
    row.Star3Score = 0;
    gm().StartNormalStageWithMap(0, FarBrick(), row);
    Step();
    EXPECT_FLOAT_EQ(StarX(1), StarX(2));
    EXPECT_FLOAT_EQ(hud().TargetScoreBarValue(), 1.0f);
    StepSeconds(2.0f);
    EXPECT_NEAR(Bar(), 1.0f, 0.02f);
    for (int star = 0; star < 3; ++star) EXPECT_TRUE(Lit(star)) << star;
}

TEST_F(PlayScreensTest, TheBarHoldsStillWhileTheGameIsPaused) {
    StageData row = StageRow(0);
    // A zero score makes the bar fill by itself, which gives the test a moving bar without firing
    // a shot.
    row.Star3Score = 0;
    gm().StartNormalStageWithMap(0, FarBrick(), row);
    Step(5);
    const float before = Bar();
    // The bar must still be on its way here; a full bar would hold still whether the game was
    // paused or not.
    ASSERT_LT(before, 1.0f);
    // Frames still run at time scale zero, but with no game time passing. The finite check catches
    // a bar value spoiled by dividing by a zero frame time.
    engine_->setTimeScale(0.0f);
    Step(20);
    EXPECT_TRUE(std::isfinite(Bar()));
    EXPECT_FLOAT_EQ(Bar(), before);
    engine_->setTimeScale(1.0f);
    Step(20);
    EXPECT_GT(Bar(), before);
}

// The pop-up is made by hand as a child of the panel, so the test covers any pop-up held there and
// not one particular template.
TEST_F(PlayScreensTest, ClosingThePanelClosesThePopupsItHolds) {
    Start(FarBrick());
    engine::GameObject* panel = engine_->find("GameCanvas/UIGameMainPanel");
    engine::GameObject& help = panel->createChild("TheUIGameItemHelpPanel");
    auto& popup = help.addComponent<Net::Orvane::Halcyx::UIPopupPanel>();
    Step();
    popup.Open();
    ASSERT_TRUE(UIPopup::LastPopupStack.Contains(&popup));
    // Hidden from outside, as on the way to the main menu.
    panel->setActive(false);
    // Hiding a parent alone would leave the child's own flag set and its entry on the stack. Both
    // checks together show that the pop-up was really closed.
    EXPECT_FALSE(UIPopup::LastPopupStack.Contains(&popup));
    EXPECT_FALSE(help.activeSelf());
    EXPECT_FALSE(panel->activeSelf());
}

// Indices start at 0, so 59 is the last of 60 stages and is followed by 0. The second half plays
// the table's real last stage to show that the button follows the same rule.
TEST_F(PlayScreensTest, NextAfterTheLastStageStartsTheFirst) {
    EXPECT_EQ(UIGameResultSuccessPanel::NextStageIndex(0, 60), 1);
    EXPECT_EQ(UIGameResultSuccessPanel::NextStageIndex(58, 60), 59);
    EXPECT_EQ(UIGameResultSuccessPanel::NextStageIndex(59, 60), 0);

    const auto last = static_cast<std::int32_t>(DataManager::Instance().RawStageDataCollection()->DataArray->size()) - 1;
    Start(BoardMapOf({{"BLK001", 5, 3, 1}}), last);
    // Cells are 0.64 apart, counted from x -3.2 and y -4.16, so column 5, row 3 lies at (0,
    // -2.24).
    Shoot({-3.2f + 0.64f * 5.0f, -4.16f + 0.64f * 3.0f, 0.0f});
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(screens().LastResult(), PlayScreens::Result::Success);
    const std::string success = "OverlayCanvas/PopupRoot/UIGameResultSuccessPanel";
    // The panel takes no answer until its stars have shown.
    EXPECT_FALSE(ScreenFieldsOf(success, "NextBtn")->getComponent<engine::Button>()->isInteractable());
    // 147 frames, enough for the stars to finish and the button to accept a press.
    StepSeconds(2.1f);
    Press(success, "NextBtn");
    EXPECT_EQ(plays_, (std::vector<Play>{{GameModeType::Normal, 0, true, false}}));
}

// The turn passed in is stored one higher: 14 becomes 15. Turn 4 would give 5 and leaves the
// stored 10 alone, and turn 2 would give 3 and leaves 15. The call returns the best score, so 300
// against a stored 500 still gives 500.
TEST_F(PlayScreensTest, InfinityRecordsKeepTheirBestAndTheBestTurnOnlyRises) {
    using Panel = UIGameInfinityResultPanel;
    Panel::StoreRecord(Panel::kBestScoreKey, 500);
    Panel::StoreRecord(Panel::kBestTurnKey, 10);
    EXPECT_EQ(Panel::RecordBests(300, 4), 500);
    EXPECT_EQ(Panel::StoredRecord(Panel::kBestScoreKey), 500);
    EXPECT_EQ(Panel::StoredRecord(Panel::kBestTurnKey), 10);
    EXPECT_EQ(Panel::RecordBests(300, 14), 500);
    EXPECT_EQ(Panel::StoredRecord(Panel::kBestTurnKey), 15);
    EXPECT_EQ(Panel::RecordBests(800, 2), 800);
    EXPECT_EQ(Panel::StoredRecord(Panel::kBestScoreKey), 800);
    EXPECT_EQ(Panel::StoredRecord(Panel::kBestTurnKey), 15);
}

// Keeps the day fixed and varies only the time of day; subTicks adds a fraction of a second.
std::int64_t TicksAt(int hour, int minute, int second, std::int64_t subTicks = 0) {
    engine::CalendarTime t;
    t.year = 2024;
    t.month = 3;
    t.day = 5;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    t.subTicks = subTicks;
    return t.toTicks();
}

TEST_F(PlayScreensTest, TheTimeLeftCountsToTheNextLocalMidnight) {
    struct Case {
        std::int64_t now;
        const char* text;
    };
    // Half a second shows that the text rounds down: at 23:59:59.5 there is 0.5 s left, shown as
    // 00:00:00, and at 00:00:00.5 there are 23:59:59.5 left, shown as 23:59:59.
    const std::int64_t half = engine::WallClock::kTicksPerSecond / 2;
    for (const Case& c : std::vector<Case>{{TicksAt(23, 59, 30), "00:00:30"},
                                           {TicksAt(23, 59, 59, half), "00:00:00"},
                                           {TicksAt(0, 0, 0, half), "23:59:59"},
                                           {TicksAt(10, 0, 0), "14:00:00"}})
        EXPECT_EQ(ResultTimeLeft::TextAt(c.now), c.text);

    // On the Infinity result, at 23:59:30.
    engine::WallClock::useFixed(TicksAt(23, 59, 30), false);
    engine::GameObject* go = engine_->find("OverlayCanvas/PopupRoot/UIGameInfinityResultPanel");
    go->setActive(true);
    go->getComponent<UIGameInfinityResultPanel>()->Open();
    EXPECT_EQ(TextOf(ScreenFieldsOf("OverlayCanvas/PopupRoot/UIGameInfinityResultPanel", "RescueTimeLeft")), "00:00:30");
    // The fixed clock is global and would reach later tests. The text check above is an EXPECT, so
    // a mismatch still gets as far as this reset.
    engine::WallClock::reset();
}

// The two return points, x 2.688 and x 2.6, lie on either side of the switch. The second also
// shows that the count moves back to its usual side once there is room again.
TEST_F(PlayScreensTest, TheBallCountStandsLeftOfALaunchPointNearTheRightWall) {
    Start(FarBrick());
    EXPECT_FALSE(board_->Hud().BallCountOnLeft());
    // Setting the point alone is not enough for this check; the first-touch call is what makes the
    // display choose its side again.
    gm().SetBallReturnPoint({-3.2f + 5.888f, -4.6f});
    board_->Hud().OnReturnBallFirstTouch();
    EXPECT_TRUE(board_->Hud().BallCountOnLeft());
    gm().SetBallReturnPoint({-3.2f + 5.8f, -4.6f});
    board_->Hud().OnReturnBallFirstTouch();
    EXPECT_FALSE(board_->Hud().BallCountOnLeft());
}

// Each obstacle is tried alone: the input block is lifted before the pop-up opens, and the pop-up
// is closed and the rule checked again before the result panel shows.
TEST_F(PlayScreensTest, AnAppPausePausesPlayUnlessSomethingElseHoldsTheScreen) {
    Start(FarBrick());
    EXPECT_TRUE(hud().ShouldPauseOnAppPause());
    int blocked = 1;
    // Set long after the panel was made; it takes effect because the panel holds the same ports
    // object.
    ports_->PreventEmptyCount = [&blocked] { return blocked; };
    EXPECT_FALSE(hud().ShouldPauseOnAppPause()) << "input is blocked";
    blocked = 0;
    engine::GameObject& tuto = engine_->find("OverlayCanvas/PopupRoot")->createChild("ItemTutorialPopup");
    auto& popup = tuto.addComponent<Net::Orvane::Halcyx::UIPopupPanel>();
    Step();
    popup.Open();
    EXPECT_FALSE(hud().ShouldPauseOnAppPause()) << "a tutorial pop-up is open";
    popup.Close();
    EXPECT_TRUE(hud().ShouldPauseOnAppPause());
    // Activated directly, so the rule is seen to depend on the panel being visible and not on a
    // lost game.
    engine_->find("OverlayCanvas/PopupRoot/UIGameResultFailurePanel")->setActive(true);
    EXPECT_FALSE(hud().ShouldPauseOnAppPause()) << "a result panel is showing";
}

}  // namespace
}  // namespace Trelix6
