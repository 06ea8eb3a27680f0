/*
 * Runs the in-game items, undo and the ball loan straight against the world, with the fixture's
 * TestHost in the controller's place. Item tests lay out a small board, call ExecuteGameItem with
 * an index and look at the cells it changed. Undo tests keep to one order: shoot, let the volley
 * run a little, UndoFirstHalf, wait until no balls are left, UndoSecondHalf, then one step to
 * reach the ready state. Bricks are looked up by cell again after an undo, because the board is
 * rebuilt from the snapshot.
 */
#include "PlayFixture.h"

#include "engine/colliders/Physics2D.h"

namespace playtest {

class ItemsUndoTest : public PlayFixture {};

TEST_F(ItemsUndoTest, RandomLaserFillsEmptyCellsOfTheUpperRows) {
    MapBuilder m(13);
    // Rows 5 to 12 have 88 cells and 86 are filled, so the random choice can land only on (4, 7)
    // and (6, 11). The rows below are empty as well, and the count of two shows that they are left
    // alone.
    for (int c = 0; c < 11; ++c)
        for (int r = 5; r <= 12; ++r)
            if (!(c == 4 && r == 7) && !(c == 6 && r == 11)) m.put(c, r, "BLK001", 2);
    startNormal(m, 1);
    const std::size_t before = world.AllBricks().size();
    world.ExecuteGameItem(0);
    ASSERT_EQ(world.AllBricks().size(), before + 2) << "only two cells were free";
    std::vector<std::string> ids;
    for (auto* b : {brickAt(4, 7), brickAt(6, 11)}) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->HealthPoint(), 1);
        ids.push_back(b->DataID());
    }
    // Chance decides which of the two kinds goes to which cell, so the ids are sorted before they
    // are compared.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"BLK029", "BLK030"}));
}

TEST_F(ItemsUndoTest, IronBlockWallCoversTheLeftFiveColumnsAndReflectsBalls) {
    MapBuilder m(13);
    m.put(9, 9, "BLK001", 5);
    startNormal(m, 1);
    world.ExecuteGameItem(1);
    engine::GameObject* wall = world.ItemIronBlock();
    ASSERT_NE(wall, nullptr);
    // The centre comes to -1.92, which is also the x of the cast below: it goes straight up
    // through the middle of the wall, well to the left of the brick in column 9.
    EXPECT_FLOAT_EQ(wall->transform().position().x, -3.2f + 1.28f);
    std::array<engine::CircleCastHit2D, 16> hits{};
    const int n = engine::Physics2D::CircleCast({-1.92f, -4.3f}, 0.1f, {0, 1}, 20.0f, Constant::CastBrickLayerMask, hits);
    ASSERT_GT(n, 0);
    EXPECT_EQ(hits[0].collider->layer(), Constant::LayerItemIronBlock);
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    step(1);
    EXPECT_EQ(world.ItemIronBlock(), nullptr) << "the wall lasts one volley";
}

TEST_F(ItemsUndoTest, ThunderboltClearsTheStrongestColumnAfterADelay) {
    MapBuilder m(13);
    m.put(7, 2, "BLK001", 40).put(7, 6, "BLK005", 5).put(3, 3, "BLK001", 9).put(1, 1, "BLK001", 50);
    // The second entry for (1, 1) has to replace the first. With 50 points column 1 would beat the
    // 40 in column 7; with 1 it is the weakest of the three.
    m.put(1, 1, "BLK001", 1);
    startNormal(m, 1);
    world.ExecuteGameItem(2);
    EXPECT_EQ(host.preventDepth, 1);
    step(60);  // about 0.86 s
    EXPECT_NE(brickAt(7, 2), nullptr);
    // Together with the 60 frames above this makes 100, about 1.43 s, so the strike must fall
    // between 0.86 s and 1.43 s. Input is held from the call until the strike is over.
    step(40);
    EXPECT_EQ(brickAt(7, 2), nullptr);
    EXPECT_EQ(brickAt(7, 6), nullptr) << "steel in the column goes too";
    EXPECT_NE(brickAt(3, 3), nullptr);
    EXPECT_EQ(host.preventDepth, 0);
}

TEST_F(ItemsUndoTest, HalvingRoundsDownButKeepsOne) {
    MapBuilder m(13);
    // Whole-number halves: 3 becomes 1 and 9 becomes 4, while 1 would become 0 and is kept at 1.
    // The big brick covers four cells, and halving it once per cell would bring its 9 below 4.
    m.put(1, 4, "BLK001", 1).put(2, 4, "BLK001", 3).put(3, 4, "BLK001", 9).put(5, 5, "BLK040", 9);
    startNormal(m, 1);
    world.ExecuteGameItem(3);
    EXPECT_EQ(brickAt(1, 4)->HealthPoint(), 1);
    EXPECT_EQ(brickAt(2, 4)->HealthPoint(), 1);
    EXPECT_EQ(brickAt(3, 4)->HealthPoint(), 4);
    EXPECT_EQ(brickAt(5, 5)->HealthPoint(), 4) << "a big brick is halved once";
}

TEST_F(ItemsUndoTest, UndoRestoresTheBoardScoreAndLaunchPointOfTheTurnStart) {
    MapBuilder m(13);
    m.put(5, 3, "BLK001", 1).put(5, 6, "BLK040", 7).put(0, 12, "BLK001", 4);
    startNormal(m, 3);
    // A first volley moves the board, score and launch point away from their values at the stage
    // start, so restoring those by mistake would show. The bricks also drop a row, which is why
    // the one put at (5, 6) is looked for at (5, 5).
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    const int scoreAtStart = world.Score();
    const float launchX = host.returnPoint.x;
    ASSERT_NE(brickAt(5, 5), nullptr);
    const int hpAtStart = brickAt(5, 5)->HealthPoint();
    shoot({0.0f, 1.0f});
    // The undo must have damage to repair, so the test waits until the big brick has lost points.
    ASSERT_TRUE(stepUntil([&] { return brickAt(5, 5)->HealthPoint() < hpAtStart; }));
    host.UndoFirstHalf();
    ASSERT_TRUE(stepUntil([&] { return world.AllBallCount() == 0; }));
    EXPECT_EQ(world.TheState(), TXWorld::State::None) << "waits for the undo to end";
    host.UndoSecondHalf();
    step(1);
    EXPECT_TRUE(ready());
    EXPECT_EQ(world.Score(), scoreAtStart);
    EXPECT_FLOAT_EQ(host.firePoint.x, launchX);
    ObjectBrick* big = brickAt(5, 5);
    ASSERT_NE(big, nullptr) << "the 2 x 2 brick is back once, at its own cell";
    EXPECT_EQ(big->HealthPoint(), hpAtStart);
    // The brick covers four cells; a rebuild that made one per covered cell would leave
    // duplicates, which brickAt alone would not reveal.
    int bigCount = 0;
    for (ObjectBrick* b : world.AllBricks()) bigCount += b->DataID() == "BLK040";
    EXPECT_EQ(bigCount, 1);
    EXPECT_EQ(host.counts.BallCount(), 3);
}

TEST_F(ItemsUndoTest, UndoneShieldsKeepThePhaseOfTheRowTheyAppearedOn) {
    MapBuilder m(13);
    m.put(2, 4, "BLK002", 50).put(3, 5, "BLK002", 50).put(9, 9, "BLK001", 99);
    startNormal(m, 1);
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    // The names follow the starting rows, 4 and 5. After one volley the bricks stand on rows 3 and
    // 4, so a phase worked out from the present row would come out reversed.
    ObjectBrick* even = brickAt(2, 3);
    ObjectBrick* odd = brickAt(3, 4);
    ASSERT_NE(even, nullptr);
    ASSERT_NE(odd, nullptr);
    ASSERT_FALSE(even->IsShieldClosed()) << "the row-4 shield is open on turn 1";
    ASSERT_TRUE(odd->IsShieldClosed());
    shoot({0.0f, 1.0f});
    step(3);
    host.UndoFirstHalf();
    ASSERT_TRUE(stepUntil([&] { return world.AllBallCount() == 0; }));
    host.UndoSecondHalf();
    step(1);
    // Fetched again because the undo rebuilt the board; the earlier pointers belong to the bricks
    // from before it.
    even = brickAt(2, 3);
    odd = brickAt(3, 4);
    ASSERT_NE(even, nullptr);
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(even->IsShieldClosed()) << "an undo does not flip a shield that has dropped a row";
    EXPECT_TRUE(odd->IsShieldClosed());
}

TEST_F(ItemsUndoTest, UndoAfterTheFirstChanceKeepsTheLentBalls) {
    MapBuilder m(13);
    m.put(9, 9, "BLK001", 99);
    startNormal(m, 20);
    // Adding a loan only notes it, and absorbing puts it into the ball count: 20 plus 50 gives the
    // 70 checked below.
    host.counts.AddSingleTurnBall(Constant::GameFirstChanceAddExtraBallCount);
    host.counts.AbsorbSingleTurnBallCount();
    EXPECT_EQ(host.counts.BallCount(), 70);
    shoot({0.0f, 1.0f});
    step(3);
    host.UndoFirstHalf();
    ASSERT_TRUE(stepUntil([&] { return world.AllBallCount() == 0; }));
    host.UndoSecondHalf();
    step(1);
    ASSERT_TRUE(ready());
    // The total keeps growing and may hold balls gathered by the undo, so each volley is measured
    // as a difference from a fresh reading.
    const int returnedBefore = host.returnedBalls;
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_EQ(host.returnedBalls - returnedBefore, 70) << "the replayed turn fires its 50 lent balls too";
    EXPECT_EQ(host.counts.BallCount(), 20) << "taken back once the turn is over";
    const int secondBefore = host.returnedBalls;
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_EQ(host.returnedBalls - secondBefore, 20);
}

TEST_F(ItemsUndoTest, UndoOfTheTurnAfterTheFirstChanceTakesTheLoanBackAgain) {
    MapBuilder m(13);
    m.put(9, 9, "BLK001", 999);
    startNormal(m, 20);
    host.counts.AddSingleTurnBall(Constant::GameFirstChanceAddExtraBallCount);
    host.counts.AbsorbSingleTurnBallCount();
    // The loan is spent on this volley. The next one, which is undone, had 20 balls, so its replay
    // must return 20; 70 would mean that the snapshot had brought the loan back.
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    ASSERT_EQ(host.counts.BallCount(), 20);
    shoot({0.0f, 1.0f});
    step(3);
    host.UndoFirstHalf();
    ASSERT_TRUE(stepUntil([&] { return world.AllBallCount() == 0; }));
    host.UndoSecondHalf();
    step(1);
    const int returnedBefore = host.returnedBalls;
    ASSERT_TRUE(volley({0.0f, 1.0f}));
    EXPECT_EQ(host.returnedBalls - returnedBefore, 20) << "the loan served the first turn only";
}

TEST_F(ItemsUndoTest, UndoTakesBackExtraBallsPickedUpInTheUndoneVolley) {
    MapBuilder m(13);
    m.put(5, 4, "BLK023", 1).put(9, 9, "BLK001", 999);
    startNormal(m, 2);
    shoot({0.0f, 1.0f});
    step(3);
    std::int32_t code = -1;
    ASSERT_NE(brickAt(5, 4), nullptr);
    // The item is touched by hand with a ball outside the volley, so the pickup does not depend on
    // where the fired balls fly.
    brickAt(5, 4)->OnBallContact(*ball(), code);
    ASSERT_EQ(host.counts.ExtraBallCount(), 3);
    host.UndoFirstHalf();
    ASSERT_TRUE(stepUntil([&] { return world.AllBallCount() == 0; }));
    host.UndoSecondHalf();
    step(1);
    EXPECT_EQ(host.counts.ExtraBallCount(), 0) << "the item is back on the board, so its balls are not kept";
    ASSERT_NE(brickAt(5, 4), nullptr);
    shoot({0.0f, 1.0f});
    step(3);
    brickAt(5, 4)->OnBallContact(*ball(), code);
    ASSERT_TRUE(stepUntil([&] { return host.readyCount > 0 && ready() && world.AllBallCount() == 0; }, 20000));
    EXPECT_EQ(host.counts.BallCount(), 5) << "two balls plus three picked up once";
}

TEST(PlayBallCountsTest, TheBallCountNeverDropsBelowOne) {
    PlayBallCounts counts;
    counts.Reset(20);
    counts.AddSingleTurnBall(50);
    counts.RestoreFromSnapshot(0, 0);
    EXPECT_EQ(counts.BallCount(), 50);
    counts.Reset(2);
    counts.AddSingleTurnBall(50);
    // The loan was noted but never absorbed, so taking 50 from 2 would give -48. The count stops
    // at one and the loan is cleared.
    counts.ReturnSingleTurnBallCount();
    EXPECT_EQ(counts.BallCount(), 1);
    EXPECT_EQ(counts.SingleTurnBallCount(), 0);
}

TEST_F(ItemsUndoTest, TerminateClearsPendingEffectsAndGivesInputBack) {
    MapBuilder m(13);
    m.put(7, 2, "BLK001", 40).put(5, 5, "BLK006", 1).put(5, 6, "BLK001", 3);
    startNormal(m, 1);
    world.ExecuteGameItem(2);
    // Two effects are now under way, the delayed strike of item 2 and whatever this brick sets
    // off, and the world is ended before a single frame has passed.
    brickAt(5, 5)->Destroy(true);
    world.TerminateWorld();
    EXPECT_EQ(world.ActionQueueCount(), 0u);
    EXPECT_EQ(host.preventDepth, 0);
    engine::LogCapture log;
    // 120 frames outlast the 100 within which the strike would have fallen, so anything still
    // pending would show as an error or as extra score.
    step(120);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_TRUE(world.AllBricks().empty());
    EXPECT_EQ(world.Score(), 10) << "no strike after the stage was left";
}

}  // namespace playtest
