// What the save and undo records do themselves: change reports, counters, the rescue
// arrays, the stage dictionary and their defaults.

#include <gtest/gtest.h>

#include <vector>

#include "data/save/PackedServiceData.h"
#include "data/save/PackedUserData.h"
#include "data/save/PackedUserPersonalData.h"
#include "data/save/PackedUserStageInfo.h"
#include "data/undo/PackedGameTurnData.h"

namespace Trelix6::test {
namespace {

// A key that is not there yet counts from zero, and the return value is the new total. Each call
// reports once, including the one that creates the key.
TEST(SaveRecordTest, AccmulateStatisticsCountsAndReports) {
    PackedServiceData service;
    int reports = 0;
    service.PropertyChanged = [&] { ++reports; };
    EXPECT_EQ(service.AccmulateStatistics("GameEnd_RescueFirst_1", 1), 1);
    EXPECT_EQ(service.AccmulateStatistics("GameEnd_RescueFirst_1", 1), 2);
    EXPECT_EQ(reports, 2);
}

// One shared counter serves three records: two service setters, four personal and five stage
// setters give 11.
TEST(SaveRecordTest, SettersReportAndPlainMembersDoNot) {
    int reports = 0;
    auto count = [&] { ++reports; };
    PackedServiceData service;
    service.PropertyChanged = count;
    PackedUserPersonalData personal;
    personal.PropertyChanged = count;
    PackedUserStageInfo stage;
    stage.PropertyChanged = count;

    service.SetDailyRewardDay(3);
    service.SetDailyRewardDayResetTimeStamp(10);
    personal.SetMUID("id");
    personal.SetLastPlayedStageIndex(4);
    personal.SetSelectedSkinIndex(2);
    personal.SetSelectedBallID("BAL002");
    stage.SetStageIndex(1);
    stage.SetStageID("S1");
    stage.SetClearCount(1);
    stage.SetClearRank(3);
    stage.SetHighScore(10);
    EXPECT_EQ(reports, 11);

    // Direct assignment bypasses the callback, so code that writes these members must report the
    // change itself if it is to be saved.
    service.ParadeRewardDay = 2;
    personal.LastOpenRescueLevelIndex = 1;
    EXPECT_EQ(reports, 11);
    EXPECT_EQ(personal.SelectedBallID, "BAL002");
    EXPECT_EQ(stage.ClearRank, 3);

    PackedUserStageInfo unhooked;
    unhooked.SetClearCount(2);  // no callback: nothing to report to
    EXPECT_EQ(unhooked.ClearCount, 2);
}

// Growing must keep what the player already has. New index slots start at -1; new filter slots
// start at 1, except positions 3 and 4, which start at 0.
TEST(SaveRecordTest, ResetRescueLevelIndicesGrowsOnly) {
    PackedUserPersonalData personal;
    personal.ResetRescueLevelIndices(5);
    EXPECT_EQ(*personal.RescueLevelIndices, (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(*personal.RescueLevelFilters, (std::vector<std::int32_t>{1, 1, 1, 0, 0}));

    (*personal.RescueLevelIndices)[0] = 2;
    (*personal.RescueLevelFilters)[3] = 1;  // unlocked by an ad
    // Calling it again with the same size is harmless: the index 2 and the unlocked filter at
    // position 3 both stay.
    personal.ResetRescueLevelIndices(5);
    EXPECT_EQ(*personal.RescueLevelIndices, (std::vector<std::int32_t>{2, -1, -1, -1, -1}));
    EXPECT_EQ(*personal.RescueLevelFilters, (std::vector<std::int32_t>{1, 1, 1, 1, 0}));

    // Going from five to six appends one slot to each array, and the filter added at position 5 is
    // 1, not 0.
    personal.ResetRescueLevelIndices(6);
    EXPECT_EQ(personal.RescueLevelIndices->back(), -1);
    EXPECT_EQ(*personal.RescueLevelFilters, (std::vector<std::int32_t>{1, 1, 1, 1, 0, 1}));

    // Arrays that are null, as a loaded record may have them, are created instead of being
    // dereferenced.
    PackedUserPersonalData loaded;
    loaded.RescueLevelIndices.reset();
    loaded.RescueLevelFilters.reset();
    loaded.ResetRescueLevelIndices(2);
    EXPECT_EQ(*loaded.RescueLevelFilters, (std::vector<std::int32_t>{1, 1}));
}

// The dictionary is an index over the stage list. A repeated ID makes the update return false, but
// the dictionary is still filled and usable.
TEST(SaveRecordTest, StageDictionaryKeepsTheFirstOfADuplicateID) {
    PackedUserData user;
    // A new record has no stage list, so it must be created before anything is added.
    user.ThePackedUserStageInfo.emplace();
    for (const char* id : {"S0", "S1"}) {
        auto stage = std::make_shared<PackedUserStageInfo>();
        stage->StageID = id;
        user.ThePackedUserStageInfo->push_back(stage);
    }
    ASSERT_TRUE(user.UpdateUserStageInfoDict());
    EXPECT_EQ(user.UserStageInfoDict.size(), 2u);
    // This compares pointers, not contents: list and dictionary share one object, so a change made
    // through either is seen through both.
    EXPECT_EQ(*user.UserStageInfoDict.find("S1"), (*user.ThePackedUserStageInfo)[1]);

    auto duplicate = std::make_shared<PackedUserStageInfo>();
    duplicate->StageID = "S0";
    user.ThePackedUserStageInfo->push_back(duplicate);
    std::vector<std::string> problems;
    // The list of problems is an optional argument, and each message names the ID concerned.
    EXPECT_FALSE(user.UpdateUserStageInfoDict(&problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("S0"), std::string::npos);
    EXPECT_EQ(user.UserStageInfoDict.size(), 2u);
    EXPECT_EQ(*user.UserStageInfoDict.find("S0"), (*user.ThePackedUserStageInfo)[0]);
}

// The parts of a new PackedUserData are null, so code that creates one must fill them before use.
// StarPassVIPObtains differs: it starts as an empty list, not as null.
TEST(SaveRecordTest, NewRecordsHoldTheirDefaults) {
    const PackedUserData user;
    EXPECT_EQ(user.DataVersion, 2);
    EXPECT_EQ(user.ThePackedServiceData, nullptr);
    EXPECT_FALSE(user.ThePackedUserStageInfo.has_value());

    const PackedUserPersonalData personal;
    EXPECT_EQ(personal.SelectedSkinIndex, 1);
    EXPECT_EQ(personal.SelectedBallID, "BAL001");
    EXPECT_EQ(personal.LastWillPlayStageIndex, -1);
    EXPECT_TRUE(personal.StarPassVIPObtains.has_value() && personal.StarPassVIPObtains->empty());

    const PackedUserStageInfo stage;
    EXPECT_EQ(stage.ClearRank, 1);
    EXPECT_EQ(stage.HighScore, 1);
    EXPECT_FALSE(stage.StageID.has_value());
}

// 11 times 13 gives 143 cells, and (10, 12) is the last one. The grid has its full size from the
// start, with null in that cell.
TEST(SaveRecordTest, UndoSnapshotIsElevenByThirteenEmptyCells) {
    const PackedGameTurnData snapshot;
    ASSERT_TRUE(snapshot.TheGameBlockTurnDatas.has_value());
    EXPECT_EQ(snapshot.TheGameBlockTurnDatas->Length1(), 11);
    EXPECT_EQ(snapshot.TheGameBlockTurnDatas->Length2(), 13);
    EXPECT_EQ(snapshot.TheGameBlockTurnDatas->CellCount(), 143u);
    EXPECT_EQ((*snapshot.TheGameBlockTurnDatas)(10, 12), nullptr);

    // A block exists only while its HealthPoint is above zero: 0 and -1 both count as no block, 1
    // counts as one.
    PackedGameBlockTurnData cell;
    EXPECT_FALSE(cell.IsExistBlock());
    cell.HealthPoint = -1;
    EXPECT_FALSE(cell.IsExistBlock());
    cell.HealthPoint = 1;
    EXPECT_TRUE(cell.IsExistBlock());
}

}  // namespace
}  // namespace Trelix6::test
