/*
 * Plays whole turns of the brick world: a test lays out a map, starts a stage with a number of
 * balls, fires, and steps the engine until the world is ready for the next shot. Outcomes are read
 * from two sides, the world's own counters and the host, which records the labels, sounds and game
 * overs it is told of. The order matters, since a shot counts only once the stage has finished
 * appearing.
 */
#include "PlayFixture.h"

#include "play/messages/AllBallReadyTXWorldMessage.h"

namespace playtest {

class WorldTurnTest : public PlayFixture {};

TEST_F(WorldTurnTest, VolleyBreaksBricksWithComboScoreAndTheTurnEndsWhenEveryBallIsBack) {
    MapBuilder m(13);
    // The brick in column 0 lies off the upward shot and is there to survive. Without it the
    // second break would win the stage, and a won stage neither drops the rows nor counts the
    // turn.
    m.put(5, 3, "BLK001", 1).put(5, 8, "BLK001", 1).put(0, 10, "BLK001", 5);
    startNormal(m, 2);
    EXPECT_EQ(world.TurnCount(), 0);
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    // Ball one breaks the low brick (10), ball two flies through its cell to the next (10 + 5).
    EXPECT_EQ(world.Score(), 25);
    EXPECT_EQ(world.TurnCount(), 1);
    EXPECT_EQ(world.StageAppearanceParam().DestroyedObjectiveBlockCount, 2);
    EXPECT_NE(brickAt(0, 9), nullptr) << "the standing brick moved down a row";
    // The label counted the balls out and back in.
    EXPECT_NE(std::find(host.labels.begin(), host.labels.end(), "x0"), host.labels.end());
    EXPECT_EQ(host.labels.back(), "x2");
}

TEST_F(WorldTurnTest, ReachingRowZeroLosesAndRowOneWarns) {
    MapBuilder m(13);
    // Rows count from the bottom, and each turn lowers the brick by one: the first volley takes it
    // from row 2 to row 1, which warns, and the second to row 0, which loses.
    m.put(0, 2, "BLK001", 50);
    startNormal(m, 1);
    host.adShowable = false;
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_TRUE(host.warningOverlay);
    EXPECT_NE(std::find(host.sfx.begin(), host.sfx.end(), Constant::AudEffID_BlockWarning), host.sfx.end());
    EXPECT_EQ(host.giftBoxOffers, 0) << "no ad ready, no gift box";
    EXPECT_TRUE(host.gameOvers.empty());
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    ASSERT_EQ(host.gameOvers.size(), 1u);
    EXPECT_FALSE(host.gameOvers[0]);
    EXPECT_TRUE(world.TestBoardFailed());
    // Further frames run on the lost board to show that the loss is not reported again.
    step(5);
    EXPECT_EQ(host.gameOvers.size(), 1u) << "the stage end is reported once";
}

TEST_F(WorldTurnTest, NormalStageIsWonWithoutADropWhenTheLastObjectiveBrickBreaks) {
    MapBuilder m(13);
    // Only the BLK001 brick counts towards the goal, so the total is 1 and breaking it wins with
    // the other two still on the board. The turn count stays 0 because the win comes before any
    // drop.
    m.put(5, 3, "BLK001", 1).put(0, 6, "BLK005", 10).put(9, 6, "BLK011", 1);
    startNormal(m, 1);
    EXPECT_EQ(world.StageAppearanceParam().TotalObjectiveBlockCount, 1) << "steel and items do not count";
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    ASSERT_EQ(host.gameOvers.size(), 1u);
    EXPECT_TRUE(host.gameOvers[0]);
    EXPECT_EQ(world.TurnCount(), 0);
}

TEST_F(WorldTurnTest, SteelDestroyedByTheLastChanceDoesNotWinTheStage) {
    MapBuilder m(13);
    // The steel on row 1 is within reach of the last chance, and the plain brick on row 8 is not.
    // Clearing the steel must leave the destroyed count at 0, or the total of one would look met.
    m.put(3, 1, "BLK005", 10).put(8, 8, "BLK001", 50);
    startNormal(m, 1);
    world.ExecLastChance(true);
    step(3);
    EXPECT_TRUE(host.gameOvers.empty()) << "the plain brick still stands";
    EXPECT_EQ(world.StageAppearanceParam().DestroyedObjectiveBlockCount, 0);
    EXPECT_EQ(world.TurnCount(), 1);
}

TEST_F(WorldTurnTest, LastChanceClearsTheThreeBottomRowsButItemsAboveRowZero) {
    MapBuilder m(13);
    // One piece for each case: bricks on rows 0 and 2 go, the item on row 1 stays, and the brick
    // on row 3 is just above the cleared rows.
    m.put(1, 0, "BLK001", 9).put(2, 2, "BLK001", 9).put(3, 1, "BLK011", 1).put(4, 3, "BLK001", 9);
    startNormal(m, 1);
    world.ExecLastChance(true);
    // Bricks cleared by the last chance score with the same rising combo as in a volley: 10 for
    // the first and 15 for the second.
    EXPECT_EQ(world.Score(), 10 + 15);
    ASSERT_TRUE(stepUntil([&] { return ready(); }));
    EXPECT_EQ(brickAt(1, 0), nullptr);
    EXPECT_EQ(brickAt(2, 2), nullptr);
    EXPECT_NE(brickAt(3, 1), nullptr) << "the item on row 1 stays";
    EXPECT_NE(brickAt(4, 3), nullptr) << "row 3 stays and nothing dropped";
    world.ExecLastChance(false);
    ASSERT_EQ(host.lastChanceDeclined.size(), 1u);
}

TEST_F(WorldTurnTest, ShotsOutsideTheAimingTurnAreIgnoredAndUnknownMessagesLogged) {
    MapBuilder m(13);
    m.put(5, 8, "BLK001", 3);
    host.counts.Reset(1);
    StageData stage;
    // The world is started directly and not stepped, so the shot below arrives while the stage is
    // still appearing.
    ASSERT_TRUE(world.InitWithNormalStage(m.map, stage));
    engine::LogCapture log;
    shoot({0.0f, 1.0f});
    EXPECT_EQ(world.TheState(), TXWorld::State::StageAppearance);
    world.SendMessage(AllBallReadyTXWorldMessage());
    // The capture began before the shot, so this exact match also proves that the ignored shot
    // logged nothing.
    EXPECT_EQ(log.errors(), std::vector<std::string>{"AllBallReadyTXWorldMessage"});
}

TEST_F(WorldTurnTest, GatherBeforeTheFirstBallLeftEndsTheVolleyAtOnce) {
    MapBuilder m(13);
    m.put(5, 8, "BLK001", 3);
    startNormal(m, 5);
    shoot({0.0f, 1.0f});
    // No frame has run since the shot, so no ball is out yet. Gathering must still move on to
    // collecting and finish the turn, rather than wait for a return that cannot come.
    world.GatherBalls();
    EXPECT_EQ(world.TheState(), TXWorld::State::CollectBall);
    ASSERT_TRUE(stepUntil([&] { return ready(); }));
    EXPECT_EQ(world.TurnCount(), 1);
}

TEST_F(WorldTurnTest, SpeedUpFollowsRealVolleyTimeButNotWhileTheGameStandsStill) {
    MapBuilder m(13);
    m.put(5, 8, "BLK001", 3);
    // With 400 balls the volley is still running after the many seconds stepped below.
    startNormal(m, 400);
    shoot({0.3f, 1.0f});
    engine.setTimeScale(0.0f);
    step(700, 0.02f);  // 14 s with the game stopped
    EXPECT_EQ(engine.timeScale(), 0.0f);
    // Had the 14 stopped seconds counted, they would have outlasted the 13.2 s that bring both
    // speed-ups below.
    EXPECT_EQ(world.BallShootingParam().ShootingRealElapsed, 0.0f);
    engine.setTimeScale(1.0f);
    // 450 frames of 0.02 s are 9 s of volley and give the first raise. The next 210 add 4.2 s and
    // give the second, again by 0.667.
    step(450, 0.02f);
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.667f);
    step(210, 0.02f);
    EXPECT_FLOAT_EQ(engine.timeScale(), 2.334f);
    world.GatherBalls();
    ASSERT_TRUE(stepUntil([&] { return ready(); }));
    EXPECT_FLOAT_EQ(engine.timeScale(), 1.0f);
}

TEST_F(WorldTurnTest, MissingMapAndUnknownCellsAreReportedAndSkipped) {
    engine::LogCapture log;
    StageData stage;
    stage.ID = "stage0099";
    EXPECT_FALSE(world.InitWithNormalStage(nullptr, stage));
    EXPECT_TRUE(log.contains("stage0099"));
    MapBuilder m(13);
    // The unknown id is logged and its cell left empty, so one brick of the two is created and the
    // stage still starts.
    m.put(2, 2, "BLK999", 3).put(5, 8, "BLK001", 3);
    startNormal(m, 1);
    EXPECT_TRUE(log.contains("BLK999"));
    EXPECT_EQ(world.AllBricks().size(), 1u);
}

TEST_F(WorldTurnTest, ShowcaseReturnsOutsideTheGameStateDoNotReachTheWorld) {
    MapBuilder m(13);
    m.put(5, 8, "BLK001", 3);
    startNormal(m, 1);
    engine::GameObject& holder = engine.createObject("Showcase");
    ObjectBall* ball = prefabs.CreateBall(holder);
    gameState = false;
    host.OnBallReturn(*ball);
    // The return is reported to the host, not to the world, and the host must hold it back while
    // the game state is off.
    EXPECT_EQ(world.BallShootingParam().BallReturnCount, 0);
    gameState = true;
}

TEST_F(WorldTurnTest, ManyBallsAtLongFramesAllComeBack) {
    MapBuilder m(13);
    // A full row of strong bricks sends the balls back down. Three turns lower it from row 9 to
    // row 6, well short of the losing row 0.
    for (int c = 0; c < 11; ++c) m.put(c, 9, "BLK001", 1000);
    startNormal(m, 40);
    for (float x : {-0.9f, 0.15f, 0.9f}) {
        // 0.2 s frames are capped to 0.1 s; at the raised time scales a step is several units.
        const long long before = engine.clock().frameCount;
        ASSERT_TRUE(volley({x, 0.2f}, 0.2f)) << "a ball left the board";
        EXPECT_EQ(world.AllBallCount(), 0u);
        EXPECT_GT(engine.clock().frameCount - before, 40) << "every ball was fired";
        // The count is 40 after each of the three volleys, not 40, 80 and 120, so it starts again
        // with every volley.
        EXPECT_EQ(world.BallShootingParam().BallReturnCount, 40);
    }
}

}  // namespace playtest
