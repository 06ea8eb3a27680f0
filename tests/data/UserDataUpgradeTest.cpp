/*
 * Each upgrade test writes saves in an older state, starts the user data from them, and compares
 * the record in memory with what the upgrade must produce. Some then call Flush and read the file
 * again, to see that the result also reaches the disk. The saves have to be written before
 * Start(), because the test looks at what starting makes of them. The padding test at the end
 * works without files and calls PlayerRecordRepair directly on a bare record.
 */
#include "DataManagerFixture.h"

namespace Trelix6::test {
namespace {

using Kind = UnifiedInventoryItemType;
using Access = UnifiedInventoryAccess;

class UserDataUpgradeTest : public UserDataFixture {
protected:
    // Builds a current default record and changes only its version number. A "version one" record
    // from here has no old content of its own, so each test must put in what the upgrade is
    // expected to change.
    std::shared_ptr<PackedUserData> Stored(std::int64_t version) {
        auto record = PlayerRecordRepair::CreateDefault(MakeItems(), "old-device", 5);
        record->DataVersion = version;
        return record;
    }
};

TEST_F(UserDataUpgradeTest, VersionOneGetsStarsRanksAndSortedBalls) {
    auto stored = Stored(1);
    // The opened index decides both stars and ranks. With 4, the stages at indices 0 to 3 count as
    // finished: 4 x 3 = 12 stars, and their ranks go from 1 to 3. Indices 4 and 5 keep their 1 and
    // 2.
    stored->ThePackedUserPersonalData->LastOpenedStageIndex = 4;
    stored->ThePackedUserPersonalData->StarPassFreeObtains = std::vector<std::int32_t>{0, 1};
    stored->ThePackedServiceData->StatisticsDict->add("old", 5);
    for (int i = 0; i < 6; ++i) {
        auto info = std::make_shared<PackedUserStageInfo>();
        info->StageIndex = i;
        info->StageID = "STA" + std::to_string(i);
        info->ClearRank = i == 5 ? 2 : 1;
        stored->ThePackedUserStageInfo->push_back(info);
    }
    auto& balls = *Access::List(*stored, Kind::BallInventory);
    balls.clear();
    // The balls are stored out of order and with quantity 0, so the checks below can tell that the
    // upgrade both sorted them by ID and set each quantity to 1.
    for (const char* id : {"BAL010", "BAL002", "BAL001"}) balls.push_back(Access::MakeItem(Kind::BallInventory, std::string(id), 0));
    WriteSave("/upd", *stored);

    UserData& user = Start();
    const auto& record = *user.ThePackedUserData();
    EXPECT_EQ(record.DataVersion, 2);
    EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star), 12);
    std::vector<std::int32_t> ranks;
    for (const auto& info : *record.ThePackedUserStageInfo) ranks.push_back(info->ClearRank);
    EXPECT_EQ(ranks, (std::vector<std::int32_t>{3, 3, 3, 3, 1, 2}));
    std::vector<std::string> ids;
    for (const auto& ball : *user.GetInventoryList(Kind::BallInventory)) {
        ids.push_back(*ball->ID);
        EXPECT_EQ(ball->Quantity, 1);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"BAL001", "BAL002", "BAL010"}));
    EXPECT_TRUE(record.ThePackedServiceData->StatisticsDict->empty());
    EXPECT_TRUE(record.ThePackedUserPersonalData->StarPassFreeObtains->empty());
    EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 200);  // untouched
    EXPECT_TRUE(user.IsDirtyUserData());
    // The upgrade has only changed the record in memory and marked it dirty. The read after the
    // flush shows that the new version number is in the file too.
    Flush();
    EXPECT_EQ(ReadSave<PackedUserData>("/upd")->DataVersion, 2);
}

TEST_F(UserDataUpgradeTest, VersionOneWithFewerStageRecordsThanOpenedStages) {
    auto stored = Stored(1);
    // Stars come from the opened index and not from the number of stage records: 9 x 3 = 27
    // although one record exists. The rank step must stop at the end of that shorter list.
    stored->ThePackedUserPersonalData->LastOpenedStageIndex = 9;
    auto info = std::make_shared<PackedUserStageInfo>();
    info->StageID = "STA0";
    stored->ThePackedUserStageInfo->push_back(info);
    WriteSave("/upd", *stored);
    UserData& user = Start();
    EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star), 27);
    EXPECT_EQ(user.GetUserStageInfo(0)->ClearRank, 3);
}

TEST_F(UserDataUpgradeTest, RecordWithoutAVersionIsRelabelledAndOtherwiseKept) {
    auto stored = Stored(2);
    stored->ThePackedUserPersonalData->LastOpenedStageIndex = 4;
    stored->ThePackedServiceData->StatisticsDict->add("kept", 3);
    // The same record with the "DataVersion" key left out.
    auto json = DecodeRecordJson("PackedUserData", MessagePackCodec::Serialize(stored));
    ASSERT_TRUE(json.ok) << json.error;
    // A missing version is a different case from version 1. If it were upgraded as version 1, the
    // opened index of 4 would give 12 stars and the statistics would be emptied; here the stars
    // stay 0 and "kept" stays 3.
    json.json.erase("DataVersion");
    auto bytes = EncodeRecordJson("PackedUserData", json.json, false);
    ASSERT_TRUE(bytes.ok) << bytes.error;
    WriteFileBytes(PersistentFile("/upd"), bytes.bytes);

    UserData& user = Start();
    const auto& record = *user.ThePackedUserData();
    EXPECT_EQ(record.DataVersion, 2);
    EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star), 0);
    EXPECT_EQ(*record.ThePackedServiceData->StatisticsDict->find("kept"), 3);
    stored->DataVersion = 2;
    // The expected record goes through the same repair, with the same 5 that Stored() uses, so
    // that changes made by the repair itself do not show up as differences.
    PlayerRecordRepair::Map(*stored, 5);
    // Compared as JSON: the JSON encoder above lists dictionaries in key order.
    EXPECT_EQ(DecodeRecordJson("PackedUserData", MessagePackCodec::Serialize(user.ThePackedUserData())).json.dump(),
              DecodeRecordJson("PackedUserData", MessagePackCodec::Serialize(stored)).json.dump());
}

TEST_F(UserDataUpgradeTest, OlderDeviceOnlyRecordIsUsedAsReadAndWrittenBack) {
    WriteSave("/upd", *Stored(2));
    PackedLocalOnlyData lod;
    lod.DataVersion = 1;
    lod.TheWebAPIRequestQueue = std::make_shared<PackedWebAPIRequestQueue>();
    auto item = std::make_shared<PackedWebAPIRequestQueueItem>();
    item->URL = "LevelSet_6/index/format/json";
    lod.TheWebAPIRequestQueue->TheQueue.emplace().push_back(item);
    WriteSave("/lod", lod);
    UserData& user = Start();
    EXPECT_EQ(user.ThePackedLocalOnlyData()->DataVersion, 1);
    EXPECT_EQ(user.ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue->size(), 1u);
    EXPECT_TRUE(user.IsDirtyLocalOnlyData());
    // With the old file gone, a record read back after the flush can only have been written by
    // that flush.
    std::filesystem::remove(PersistentFile("/lod"));
    Flush();
    const auto back = ReadSave<PackedLocalOnlyData>("/lod");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->DataVersion, 1);
    EXPECT_EQ(back->TheWebAPIRequestQueue->TheQueue->front()->URL, "LevelSet_6/index/format/json");
}

TEST_F(UserDataUpgradeTest, RescueArraysArePaddedEachOnItsOwn) {
    struct Case {
        std::optional<std::vector<std::int32_t>> indices, filters;
        int levels;
        std::vector<std::int32_t> wantIndices, wantFilters;
    };
    using V = std::vector<std::int32_t>;
    // Missing indices are filled with -1. Missing filters are filled by position: 1 at positions 0
    // to 2, 0 at 3 and 4, and 1 again at 5. So {1, 1} at five levels becomes {1, 1, 1, 0, 0}.
    // Values already present stay, even where they differ from the fill value, as the five ones
    // do.
    const Case cases[] = {
        {V{}, V{}, 5, {-1, -1, -1, -1, -1}, {1, 1, 1, 0, 0}},
        {V{2, 0, 1, 4, 3}, V{1, 1, 1, 1, 0}, 5, {2, 0, 1, 4, 3}, {1, 1, 1, 1, 0}},
        {V{2, 0, 1, 4, 3}, V{1, 1, 1, 1, 0}, 6, {2, 0, 1, 4, 3, -1}, {1, 1, 1, 1, 0, 1}},
        {V{2, 0, 1, 4, 3}, V{1, 1}, 5, {2, 0, 1, 4, 3}, {1, 1, 1, 0, 0}},  // filters shorter
        {V{2}, V{1, 1, 1, 1, 1}, 5, {2, -1, -1, -1, -1}, {1, 1, 1, 1, 1}},  // indices shorter
        {std::nullopt, V{1, 1, 1, 1}, 5, {-1, -1, -1, -1, -1}, {1, 1, 1, 1, 0}},
        {std::nullopt, std::nullopt, 2, {-1, -1}, {1, 1}},
    };
    for (const Case& c : cases) {
        PackedUserPersonalData personal;
        personal.RescueLevelIndices = c.indices;
        personal.RescueLevelFilters = c.filters;
        // Both arrays must exist after this call even when they were absent before, since the
        // checks dereference them.
        PlayerRecordRepair::ResetRescueLevelIndices(personal, c.levels);
        EXPECT_EQ(*personal.RescueLevelIndices, c.wantIndices);
        EXPECT_EQ(*personal.RescueLevelFilters, c.wantFilters);
    }
}

}  // namespace
}  // namespace Trelix6::test
