/*
 * Starts Normal, Infinity and Rescue stages and checks that each reaches its first turn with the
 * HUD opened once, or falls back to the menu with a reason. A start only begins the work: maps
 * load while the session is stepped, so a test calls the start and then runs UntilTurnOrEnd before
 * it looks at the result. Input is blocked during that wait, and the block must be released on the
 * successful and the failing paths alike. Several tests edit the shared data tables or the
 * personal save first, since the start reads its row, ball count and map from them.
 */
#include <fstream>

#include "ControllerTestFixture.h"
#include "engine/base/Log.h"
#include "play/aim/BallDragController.h"

namespace controllertest {
namespace {

TEST_F(ControllerTest, NormalStartBuildsTheStageFromItsRowAndOpensTheHud) {
    // Captures from before the start, so that an error logged while the stage is being built is
    // seen by the last check.
    engine::LogCapture log;
    // Read before the start, which itself adds one to the count.
    const int plays = user().GamePlayCount;
    ASSERT_TRUE(StartNormal(0));

    EXPECT_EQ(user().GamePlayCount, plays + 1);
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(screens().TurnReadyCount, 1);
    // Turns count from 0: the first ready turn is announced while no volley has been fired.
    EXPECT_EQ(screens().LastTurnCount, 0);
    EXPECT_EQ(gm().StageIndex(), 0);
    EXPECT_EQ(gm().BallCount(), stageRow(0).BallCount);
    EXPECT_EQ(screens().BallCountText, "x" + std::to_string(stageRow(0).BallCount));
    ASSERT_TRUE(gm().LastStageMapData());
    EXPECT_EQ(world().TheState(), TXWorld::State::AllBallReady);
    EXPECT_GT(world().StageAppearanceParam().TotalObjectiveBlockCount, 0);
    EXPECT_TRUE(session->Board().DragController().IsReadyPressTouch());
    EXPECT_TRUE(screens().BallControllerEnabled);
    // The first start of a stage raises the highest stage started and reports it.
    EXPECT_EQ(personal().LastWillPlayStageIndex, 0);
    ASSERT_EQ(services().LevelStarts.size(), 1u);
    EXPECT_EQ(services().PreventCount, 0);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

TEST_F(ControllerTest, TheRetryBoostRunsTheShippedItemITM001OnTheFirstTurnOnly) {
    const ItemData* boost = nullptr;
    for (const auto& row : *DataManager::Instance().RawItemDataCollection()->DataArray)
        if (row && row->ID == "ITM001") boost = row.get();
    // The pointer stays null when no row has the ID, so this must stop the test before the next
    // line reads through it.
    ASSERT_NE(boost, nullptr);
    // The item runs by its table position: the shipped ITM001 is the iron wall of slot 1.
    ASSERT_EQ(boost->DataIndex, 1);
    // The flag has to be set before the start, because the start both runs the item and clears the
    // flag.
    gm().SetADITM2RetryUsing(true);
    ASSERT_TRUE(StartNormal(0));
    EXPECT_NE(world().ItemIronBlock(), nullptr) << "the wall stands at turn 0";
    EXPECT_FALSE(gm().ADITM2RetryUsing()) << "the boost is used up";
    // The world is torn down so that the first start's wall cannot carry over; a wall found after
    // the second start could only come from the boost running again.
    world().TerminateWorld();
    ASSERT_TRUE(StartNormal(0));
    EXPECT_EQ(world().ItemIronBlock(), nullptr) << "a later start has no boost";
}

TEST_F(ControllerTest, SelectedBallSizeLiftsTheLauncher) {
    personal().SelectedBallID = "BAL001";
    gm().ChangeSelectBall("BAL001", true);
    const float size = gm().SelectedBallData().Size;
    // The lift above the return line grows with the ball: a size of 30 would give (30 + 10) / 200
    // = 0.2. The start point, the fire point and the launcher itself must agree on it, or the ball
    // would leave from a different height than the one shown.
    const float expected = PlayBoardScene::kReturnLineY + (size + 10.0f) / 200.0f;
    EXPECT_FLOAT_EQ(gm().BallStartPoint().y, expected);
    EXPECT_FLOAT_EQ(gm().BallFirePoint().y, expected);
    EXPECT_FLOAT_EQ(session->Board().Launcher().transform().position().y, expected);
    EXPECT_EQ(screens().BallSprite, gm().SelectedBallData().SpritePath.value_or(""));

    // Without the reset the launcher keeps its x.
    gm().SetBallReturnPoint({1.5f, expected});
    // With false as the second argument the x of 1.5 set above survives the change of ball.
    gm().ChangeSelectBall("BAL001", false);
    EXPECT_FLOAT_EQ(gm().BallFirePoint().x, 1.5f);
}

TEST_F(ControllerTest, SecondNormalStartReplacesTheFirst) {
    // Both starts are issued before any frame is stepped, so the second arrives while the first is
    // still under way. Only the later one may open the HUD and fill the world; a count of 2 would
    // mean both had run to the end.
    gm().StartStage(0);
    gm().StartStage(1);
    ASSERT_TRUE(UntilTurnOrEnd());
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(gm().StageIndex(), 1);
    EXPECT_EQ(world().TheStageData().DataIndex, 1);
    EXPECT_EQ(gm().BallCount(), stageRow(1).BallCount);
}

TEST_F(ControllerTest, InfinityWaitsForItsMapsAndLeavesThePlayCount) {
    EXPECT_FALSE(screens().InfinityButtonInteractable);
    // The button stays disabled until every Infinity row has its map, so the mode cannot be
    // entered with a row still empty.
    ASSERT_TRUE(session->StepUntil([&] { return gm().IsInfinityPreloaded(); }, 1000, kDt));
    EXPECT_TRUE(screens().InfinityButtonInteractable);
    for (const auto& row : session->Tables().InfinityRows()) EXPECT_TRUE(row.MapData) << row.ID.value_or("");

    const int plays = user().GamePlayCount;
    gm().AddSingleTurnBall(50);  // a grant never taken back must not reach the new game
    user().LastPlayRecordInfo().Item1UseCount = 2;
    gm().StartGameModeInfinity();
    ASSERT_TRUE(UntilTurnOrEnd());
    // Unlike a Normal start, this one does not add to the play count.
    EXPECT_EQ(user().GamePlayCount, plays);
    EXPECT_EQ(user().LastPlayRecordInfo().Item1UseCount, 2) << "an Infinity start keeps the play record";
    // The grant of 50 is dropped and the game begins with a single ball.
    EXPECT_EQ(gm().BallCount(), 1);
    EXPECT_EQ(gm().SingleTurnBallCount(), 0);
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(world().LastGameModeType(), GameModeType::Infinity);
}

TEST_F(ControllerTest, RescueStartTakesTodaysRowAndPaintsEveryBrick) {
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    personal().ResetRescueLevelIndices(static_cast<int>(table.DataIndicesByLevelInt->size()));
    (*personal().RescueLevelIndices)[1] = 2;
    personal().LastOpenRescueLevelIndex = 1;
    // The row is found in two steps: the open level picks a list of row indices, and the save's
    // index for that level picks one of them. Here level index 1 with entry 2 gives the third row
    // listed for the second level.
    const int row = (*(*table.DataIndicesByLevelInt)[1])[2];

    gm().StartGameModeRescue();
    ASSERT_TRUE(UntilTurnOrEnd());
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(gm().StageIndex(), row);
    EXPECT_EQ(world().TheStageRescueData().DataIndex, row);
    EXPECT_EQ(gm().BallCount(), (*table.DataArray)[row]->BallCount);
    // Cells without a brick are null and are skipped.
    for (const auto& cell : gm().LastStageMapData()->TheBlockDatas->Cells())
        if (cell) {
            EXPECT_EQ(cell->BlockColorID.value_or(""), "BKC001");
        }
    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_EQ(services().UnbalancedUnblocks, 0);
}

// The second start takes over while the first still holds its input block. Between them they must
// leave no block behind and release none that was not taken.
TEST_F(ControllerTest, SecondRescueStartWhileTheMapLoadsLeavesInputFree) {
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    personal().ResetRescueLevelIndices(static_cast<int>(table.DataIndicesByLevelInt->size()));
    (*personal().RescueLevelIndices)[0] = 0;
    personal().LastOpenRescueLevelIndex = 0;
    gm().StartGameModeRescue();
    ASSERT_EQ(services().PreventCount, 1) << "the first start waits for its map with input blocked";
    gm().StartGameModeRescue();
    ASSERT_TRUE(UntilTurnOrEnd());
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_EQ(services().UnbalancedUnblocks, 0);
}

// Starts that cannot build their stage back out to the menu with input free.
TEST_F(ControllerTest, UnplayableStartsReturnToTheMenu) {
    // Each start receives the fixture as an argument, so its calls reach the session opened for
    // that case and not one that existed when the list was built. The reason is matched as a part
    // of the message.
    struct Case {
        const char* name;
        std::function<void(ControllerTest&)> start;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"stage index out of range", [](ControllerTest& t) { t.gm().StartStage(999); }, "no Normal stage at index 999"},
        {"negative stage index", [](ControllerTest& t) { t.gm().StartStage(-1); }, "no Normal stage"},
        {"missing map",
         [](ControllerTest& t) {
             (*DataManager::Instance().RawStageDataCollection()->DataArray)[2]->MapFilePath = "no-such-map";
             // The table row is changed before the start reads it, and the failure shows only when
             // the map is loaded.
             t.gm().StartStage(2);
         },
         "is missing or unreadable"},
        {"unknown brick kind",
         [](ControllerTest& t) {
             // The map is well formed apart from one brick whose kind is in no table, so the
             // failure comes from building the board and not from reading the map.
             auto map = MapWith({{3, 5, 4}});
             (*map->TheBlockDatas)(3, 5)->DataID = "BLK999";
             t.gm().StartNormalStageWithMap(0, map, t.stageRow(0));
         },
         "unknown brick kind 'BLK999'"},
        {"a stage row with no ball",
         [](ControllerTest& t) {
             (*DataManager::Instance().RawStageDataCollection()->DataArray)[1]->BallCount = 0;
             // The ball count is checked on both routes: here through the table row, and in the
             // next case through a stage row passed in along with a ready map, where a negative
             // count is refused as well.
             t.gm().StartStage(1);
         },
         "has no ball to fire"},
        {"a map start with no ball",
         [](ControllerTest& t) {
             StageData stage = t.stageRow(0);
             stage.BallCount = -3;
             t.gm().StartNormalStageWithMap(0, MapWith({{3, 5, 4}}), stage);
         },
         "has no ball to fire"},
        {"rescue level not rotated",
         [](ControllerTest& t) {
             // After a reset the levels have no row chosen. Other tests write an index into the
             // list at this point; leaving that out is what makes the start find no row.
             t.personal().ResetRescueLevelIndices(5);
             t.personal().LastOpenRescueLevelIndex = 0;
             t.gm().StartGameModeRescue();
         },
         "no rescue row"},
        {"rescue level past the ladder",
         [](ControllerTest& t) {
             t.personal().LastOpenRescueLevelIndex = 40;
             t.gm().StartGameModeRescue();
         },
         "no rescue row"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(BuiltAssets());
        // Created after Open, so only messages from this case's own start are searched for the
        // reason.
        engine::LogCapture log;
        c.start(*this);
        // Some of these starts fail only once frames run, so the session is stepped here too,
        // within a limit of 200.
        ASSERT_TRUE(UntilTurnOrEnd(200));
        EXPECT_EQ(screens().LastResult, Result::MainMenu);
        EXPECT_NE(screens().MenuReason.find(c.reason), std::string::npos) << screens().MenuReason;
        EXPECT_TRUE(log.contains(c.reason));
        EXPECT_EQ(screens().HudOpenCount, 0);
        EXPECT_EQ(services().PreventCount, 0);
        EXPECT_EQ(services().UnbalancedUnblocks, 0);
        // A refused start must not leave a half-built world behind.
        EXPECT_EQ(world().TheState(), TXWorld::State::None);
    }
}

TEST_F(ControllerTest, UndecodableMapReturnsToTheMenu) {
    // A copy of the assets with one stage's map replaced by bytes that are no map.
    const fs::path assets = scratch.path() / "assets";
    // The copy goes to the scratch directory so that the damaged map never touches the assets the
    // other tests read.
    fs::copy(BuiltAssets(), assets, fs::copy_options::recursive);
    const std::string name = stageRow(0).MapFilePath.value_or("");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before Open reads the folder.
    std::ofstream(assets / "MapData" / (name + ".bin"), std::ios::binary | std::ios::trunc) << "not a map at all";
    Open(assets);

    engine::LogCapture log;
    // Falling back to the menu also counts as an end, so this returns true although no stage was
    // started.
    ASSERT_TRUE(StartNormal(0));
    EXPECT_EQ(screens().LastResult, Result::MainMenu);
    EXPECT_EQ(screens().HudOpenCount, 0);
    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_FALSE(log.errors().empty());
}

}  // namespace
}  // namespace controllertest
