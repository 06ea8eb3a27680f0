/*
 * Plays stages to their end, either by firing volleys or by calling OnLastChance and OnGameOver
 * directly, and checks what the end leaves behind. A typical test starts a map, steps the session
 * until a turn or an end, then reads the screens, the queued service reports and the user's
 * records. Because the handlers write to several places at once, a test compares them together: a
 * win can count as progress in the records and still be reported as no success. The direct calls
 * skip the volleys, which lets a test fix the score, the stage row or a counter at an exact value
 * first.
 */
#include "ControllerTestFixture.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace controllertest {
namespace {

// One brick of far more hit points than one ball can take, on row 1: the first volley's
// drop puts it on row 0 and loses the stage.
std::shared_ptr<StageMapData> losingMap() { return MapWith({{5, 1, 100000}}); }

// The counter is kept as an inventory item of type Log. A user who has no such item yet reads as
// 0, so callers can compare before and after without a special case.
std::int64_t stageLastTouch() {
    auto item = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::Log, "StageLastTouchIndex");
    return item ? item->Quantity : 0;
}

TEST_F(ControllerTest, LossOffersTheLastChanceAfterTheShakeWithInputBlocked) {
    // Raised beforehand so that the false read after the offer shows the flag was cleared on the
    // way there.
    user().SetMainMenuFreeGold(true);
    ASSERT_TRUE(StartWithMap(losingMap()));
    session->Fire(30.0f);
    // Stepping stops at the first frame on which the board counts as failed, so the clock read
    // next is the moment of the loss and the wait can be measured from it.
    ASSERT_TRUE(session->StepUntil([&] { return world().TestBoardFailed(); }, 70 * 60, kDt));
    const double lostAt = session->Engine().clock().time;
    int blockedWhileOffered = -1;
    // The block is gone again by the time UntilTurnOrEnd returns, so its count has to be sampled
    // inside the callback. The starting value of -1 would show that the callback never ran.
    screens().OnLastChanceOffered = [&] { blockedWhileOffered = services().PreventCount; };
    ASSERT_TRUE(UntilTurnOrEnd());

    ASSERT_EQ(screens().LastChanceOffers, 1);
    EXPECT_EQ(screens().LastResult, Result::None);
    EXPECT_FALSE(user().MainMenuFreeGold());
    const double waited = session->Engine().clock().time - lostAt;
    // The wait is a sum of frame steps, so the lower bound allows a tiny rounding error. The upper
    // bound allows fewer than eight extra frames.
    EXPECT_GE(waited, 0.8 - 1e-6);
    EXPECT_LT(waited, 0.8 + 8 * kDt);  // a few frames of hand-over between the steps
    // Exactly one block is held at the offer, and none remains afterwards, so the player can
    // answer it.
    EXPECT_EQ(blockedWhileOffered, 1);
    EXPECT_EQ(services().PreventCount, 0);
    // The shake puts the camera back where it rests.
    EXPECT_EQ(engine::Camera::main(session->Engine())->transform().position(), (engine::Vector3{0.0f, 0.0f, -10.0f}));
}

TEST_F(ControllerTest, DeclinedLastChanceEndsTheStageAsLost) {
    ASSERT_TRUE(StartWithMap(losingMap()));
    ASSERT_TRUE(PlayTurn(30.0f));
    ASSERT_EQ(screens().LastChanceOffers, 1);
    // The loss is not final while the offer stands: LastResult becomes Failure, and the report is
    // queued, only once the offer is declined.
    gm().OnLastChance(false);
    EXPECT_EQ(screens().LastResult, Result::Failure);
    ASSERT_EQ(services().Reports.size(), 1u);
    EXPECT_FALSE(services().Reports[0].IsSuccess);
    // Reported levels count from 1, so stage index 0 is level 1.
    EXPECT_EQ(services().Reports[0].Level, 1);
    ASSERT_EQ(services().LevelEnds.size(), 1u);
    EXPECT_FALSE(services().LevelEnds[0].IsSuccess);
    // Only accepted offers count; the one offer made here was declined.
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceCount, 0);
}

// A win bought with a last chance is split in two: the stage record gets its clear as usual, while
// the queued report carries IsSuccess false together with the number of continues used.
TEST_F(ControllerTest, WinAfterALastChanceRecordsProgressButReportsNoSuccess) {
    ASSERT_TRUE(StartWithMap(losingMap()));
    ASSERT_TRUE(PlayTurn(30.0f));
    ASSERT_EQ(screens().LastChanceOffers, 1);
    gm().OnLastChance(true);  // clears rows 0 to 2: the only brick goes, the stage is won
    // The win does not come out of the OnLastChance call itself; the session has to be stepped
    // until the emptied board ends the stage.
    ASSERT_TRUE(UntilTurnOrEnd());
    EXPECT_EQ(screens().LastResult, Result::Success);
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceCount, 1);
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceRealLogCount, 1);
    ASSERT_EQ(services().Reports.size(), 1u);
    EXPECT_FALSE(services().Reports[0].IsSuccess);
    EXPECT_EQ(services().Reports[0].LastChanceCount, 1);
    ASSERT_TRUE(user().GetUserStageInfo(0));
    EXPECT_EQ(user().GetUserStageInfo(0)->ClearCount, 1);
}

TEST_F(ControllerTest, LastChanceCountStopsAtTwoWhileEveryContinueIsCounted) {
    // A column of bricks no volley can break: every few turns one reaches the bottom row.
    ASSERT_TRUE(StartWithMap(MapWith({{5, 1, 100000}, {5, 2, 100000}, {5, 3, 100000}, {5, 4, 100000}, {5, 5, 100000},
                                      {5, 6, 100000}, {5, 7, 100000}, {5, 8, 100000}, {5, 9, 100000}})));
    // Each continue clears rows 0 to 2, and a loss comes when the lowest brick reaches row 0, so
    // three stacked bricks go each time: 9, 6, 3, then none. The inner loop plays turns until the
    // offer count rises above taken; its limit of ten turns keeps a board that never loses from
    // looping forever.
    for (int taken = 0; taken < 3; ++taken) {
        for (int turn = 0; turn < 10 && screens().LastChanceOffers == taken; ++turn) ASSERT_TRUE(PlayTurn(30.0f));
        ASSERT_EQ(screens().LastChanceOffers, taken + 1);
        gm().OnLastChance(true);
        ASSERT_TRUE(UntilTurnOrEnd());
    }
    // The third continue cleared the last three bricks.
    EXPECT_EQ(screens().LastResult, Result::Success);
    // Two counters follow the same event: LastChanceCount stops at 2, while LastChanceRealLogCount
    // goes on to 3.
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceCount, 2);
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceRealLogCount, 3);
}

// Progress of a Normal win, by the records present before it.
TEST_F(ControllerTest, NormalWinsAppendOrRaiseStageRecords) {
    // The existing records cover stages 0 to recordsBefore - 1 without a gap. An index below
    // recordsBefore is therefore a replay, and an index at or above it is a first clear.
    struct Case {
        const char* name;
        int recordsBefore;
        int priorRank;  // rank of the existing records
        int index;
        int scoredRank;
        int expectedRecords;
        int expectedRank;
        int expectedMedals;
        int expectedClearCount;
    };
    // Medals are paid for the gain in rank. With four records and a win at index 6, stages 4 and 5
    // are filled in at rank 1 and stage 6 earns 2, giving 7 records and 1 + 1 + 2 medals. A replay
    // from rank 2 to 3 pays 1; a worse replay pays 0 and keeps rank 2, but still adds a clear.
    const std::vector<Case> cases = {
        {"fifth stage, first clear", 4, 1, 4, 3, 5, 3, 3, 1},
        {"gap of two stages", 4, 1, 6, 2, 7, 2, 1 + 1 + 2, 1},
        {"replay, better", 4, 2, 1, 3, 4, 3, 1, 2},
        {"replay, worse", 4, 2, 1, 1, 4, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopened for each case so that the reports and screens hold this case's results only.
        // The reference to the records is taken after it, from the user data now in use.
        Open(BuiltAssets());
        auto& infos = *user().ThePackedUserData()->ThePackedUserStageInfo;
        infos.clear();
        for (int p = 0; p < c.recordsBefore; ++p) {
            auto info = std::make_shared<PackedUserStageInfo>();
            info->StageIndex = p;
            info->StageID = stageRow(p).ID;
            info->ClearCount = 1;
            info->ClearRank = c.priorRank;
            infos.push_back(info);
        }
        // The records were pushed straight into the list, so the dictionary used for lookups must
        // be brought in line before the stage starts.
        user().UpdateUserStageInfoDict();
        // A score of 0 against these thresholds earns exactly the case's rank.
        StageData stage = stageRow(c.index);
        // A threshold of 0 is met by a score of 0 and a threshold of 1 is not. Rank 2, for
        // example, sets Star2Score to 0 and Star3Score to 1.
        stage.Star2Score = c.scoredRank >= 2 ? 0 : 1;
        stage.Star3Score = c.scoredRank >= 3 ? 0 : 1;
        ASSERT_TRUE(StartWithMap(MapWith({{5, 8, 3}}), stage));
        gm().OnGameOver(true);

        EXPECT_EQ(screens().LastResult, Result::Success);
        EXPECT_EQ(screens().ClearRank, c.scoredRank);
        EXPECT_EQ(screens().RankMedalCount, c.expectedMedals);
        ASSERT_EQ(static_cast<int>(infos.size()), c.expectedRecords);
        // This loop has work only in the gap case, where it visits stages 4 and 5; in the others
        // recordsBefore is not below index.
        for (int p = c.recordsBefore; p < c.index; ++p) {
            EXPECT_EQ(infos[p]->ClearRank, 1);
            EXPECT_EQ(infos[p]->StageID, stageRow(p).ID);
        }
        EXPECT_EQ(infos[c.index]->ClearRank, c.expectedRank);
        EXPECT_EQ(infos[c.index]->ClearCount, c.expectedClearCount);
        EXPECT_EQ(infos[c.index]->StageIndex, c.index);
        EXPECT_GE(personal().LastOpenedStageIndex, c.index + 1);
        EXPECT_TRUE(user().FindUserStageInfo(stageRow(c.index).ID.value_or("")));
        EXPECT_TRUE(user().IsDirtyUserData());
        ASSERT_EQ(services().Reports.size(), 1u);
        EXPECT_TRUE(services().Reports[0].IsSuccess);
        EXPECT_EQ(services().Reports[0].Level, c.index + 1);
    }
}

// One more on top of INT32_MAX would overflow a signed count, so both the clear count and the
// count of continues must hold at the maximum.
TEST_F(ControllerTest, AClearCountAtItsLargestValueStaysThereAfterAWin) {
    auto& infos = *user().ThePackedUserData()->ThePackedUserStageInfo;
    infos.clear();
    auto info = std::make_shared<PackedUserStageInfo>();
    info->StageID = stageRow(0).ID;
    info->ClearCount = INT32_MAX;
    infos.push_back(info);
    user().UpdateUserStageInfoDict();
    user().LastPlayRecordInfo().LastChanceRealLogCount = INT32_MAX;
    ASSERT_TRUE(StartWithMap(MapWith({{5, 8, 3}}), stageRow(0)));
    // Set again after the start so that the continue below begins from the maximum, whatever the
    // start did to the play record.
    user().LastPlayRecordInfo().LastChanceRealLogCount = INT32_MAX;
    gm().OnLastChance(true);
    EXPECT_EQ(user().LastPlayRecordInfo().LastChanceRealLogCount, INT32_MAX);
    gm().OnGameOver(true);
    EXPECT_EQ(infos[0]->ClearCount, INT32_MAX);
}

// A score equal to a threshold earns its rank: 379 falls one short of 380 and gives 1, while 380
// itself gives 2.
TEST_F(ControllerTest, ClearRankThresholdsAreInclusive) {
    StageData stage;
    stage.Star2Score = 380;
    stage.Star3Score = 640;
    EXPECT_EQ(GameManager::ClearRankOf(379, stage), 1);
    EXPECT_EQ(GameManager::ClearRankOf(380, stage), 2);
    EXPECT_EQ(GameManager::ClearRankOf(640, stage), 3);
}

TEST_F(ControllerTest, StageLastTouchAdvancesOneStepPerFirstEnd) {
    StageData stage = stageRow(3);
    ASSERT_TRUE(StartWithMap(MapWith({{5, 8, 3}}), stage));
    const auto before = stageLastTouch();
    // The counter has to be behind the stage's index for this end to be a first touch. It then
    // moves up by one rather than jumping to 3, and a lost stage moves it too.
    ASSERT_LT(before, 3);
    gm().OnGameOver(false);
    EXPECT_EQ(stageLastTouch(), before + 1);
    ASSERT_EQ(services().LevelEnds.size(), 1u);
    EXPECT_TRUE(services().LevelEnds[0].IsFirstTouch);
    EXPECT_EQ(services().LevelEnds[0].Value, 3);
    ASSERT_EQ(services().LevelItems.size(), 1u);
}

TEST_F(ControllerTest, InfinityEndQueuesNoReportAndKeepsTheTouchIndex) {
    // Infinity maps load over several frames, so the mode can start only after they are in.
    ASSERT_TRUE(session->StepUntil([&] { return gm().IsInfinityPreloaded(); }, 1000, kDt));
    gm().StartGameModeInfinity();
    ASSERT_TRUE(UntilTurnOrEnd());
    const auto before = stageLastTouch();
    gm().OnGameOver(false);
    EXPECT_EQ(screens().LastResult, Result::InfinityResult);
    EXPECT_TRUE(services().Reports.empty());
    EXPECT_EQ(stageLastTouch(), before);
}

TEST_F(ControllerTest, RescueEndsCountFirstPlaysClimbTheLadderAndReportLevelGold) {
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    const int levels = static_cast<int>(table.DataIndicesByLevelInt->size());
    personal().ResetRescueLevelIndices(levels);
    // Index 0 selects the first row listed for each level, so every level has a playable row.
    for (auto& i : *personal().RescueLevelIndices) i = 0;
    personal().LastOpenRescueLevelIndex = levels - 1;
    user().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = 1000;
    gm().StartGameModeRescue();
    ASSERT_TRUE(UntilTurnOrEnd());
    const StageRescueData& row = world().TheStageRescueData();

    // LastOpenRescueLevelIndex was levels - 1, so this win raises it to levels, one past the last
    // valid index.
    gm().OnGameOver(true);
    EXPECT_EQ(screens().LastResult, Result::RescueSuccess);
    EXPECT_EQ(personal().LastOpenRescueLevelIndex, levels);  // the last level of the day: stops at the ladder
    ASSERT_EQ(services().LevelEnds.size(), 1u);
    EXPECT_TRUE(services().LevelEnds[0].IsFirstTouch);
    ASSERT_EQ(services().Reports.size(), 1u);
    // Rescue rows are reported from 10001 upwards, row 0 being 10001, which keeps them apart from
    // a Normal stage's index + 1.
    EXPECT_EQ(services().Reports[0].Level, row.DataIndex + 10001);
    // The reported gold is the level's reward plus the 1000 already held.
    EXPECT_EQ(services().Reports[0].LevelGold, GameManager::RescueLevelGold(row.LevelInt) + 1000);
    EXPECT_EQ(services().Reports[0].Item1UseCount, 0);

    // The same stage is ended a second time without a new start. It is no longer a first touch,
    // yet the statistic below counts both ends and reaches 2.
    gm().OnGameOver(false);
    EXPECT_EQ(screens().LastResult, Result::RescueFailure);
    EXPECT_FALSE(services().LevelEnds[1].IsFirstTouch);
    const auto* stats = user().ThePackedUserData()->ThePackedServiceData->StatisticsDict->find(
        "GameEnd_RescueFirst_" + std::to_string(row.DataIndex + 1));
    ASSERT_TRUE(stats);
    EXPECT_EQ(*stats, 2);
}

TEST_F(ControllerTest, RescueReportGoldStaysWithinThirtyTwoBits) {
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    personal().ResetRescueLevelIndices(static_cast<int>(table.DataIndicesByLevelInt->size()));
    for (auto& i : *personal().RescueLevelIndices) i = 0;
    // The held gold is near the top of the range: the level's gold must not wrap it negative.
    user().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = INT32_MAX - 1;
    gm().StartGameModeRescue();
    ASSERT_TRUE(UntilTurnOrEnd());
    // The held gold leaves room for just 1 more, so the reward must exceed 1 for the sum to pass
    // the limit. A reward of 10 would land 9 above INT32_MAX and is reported as INT32_MAX.
    ASSERT_GT(GameManager::RescueLevelGold(world().TheStageRescueData().LevelInt), 1);
    gm().OnGameOver(true);
    ASSERT_EQ(services().Reports.size(), 1u);
    EXPECT_EQ(services().Reports[0].LevelGold, INT32_MAX);
}

// The reward goes by the level number, counted from 1, and is not linear: it jumps from 20 to 50
// at level 4, and level 5 has no reward.
TEST_F(ControllerTest, RescueLevelGoldByLevel) {
    EXPECT_EQ(GameManager::RescueLevelGold(1), 10);
    EXPECT_EQ(GameManager::RescueLevelGold(2), 15);
    EXPECT_EQ(GameManager::RescueLevelGold(3), 20);
    EXPECT_EQ(GameManager::RescueLevelGold(4), 50);
    EXPECT_EQ(GameManager::RescueLevelGold(5), 0);
}

}  // namespace
}  // namespace controllertest
