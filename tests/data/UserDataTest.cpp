/*
 * Takes UserData through whole life cycles: load or create the record, change it, flush it, drop
 * the singleton and load again. Save files are written before Start(), which reads, repairs and
 * hooks up the record; after ResetForTests() a new reference must be taken from Start(). A change
 * counts as saved only if it marks the record dirty, so many tests flush first and then watch the
 * dirty flag. The language and ad tests replace hooks to stand in for the device and the ad
 * service.
 */
#include "DataManagerFixture.h"

namespace Trelix6::test {
namespace {

using engine::LogCapture;
using Kind = UnifiedInventoryItemType;
using Lang = Net::Orvane::Localization::SystemLanguage;

// Flattens one inventory list into ID and quantity pairs, so that a single comparison covers
// content and order. A null ID becomes "<null>", and each item's type is checked on the way. The
// list and its items must not be null.
std::vector<std::pair<std::string, std::int64_t>> Entries(UserData& user, Kind kind) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const auto& item : *user.GetInventoryList(kind)) {
        EXPECT_EQ(item->ItemType, kind);
        out.emplace_back(item->ID.value_or("<null>"), item->Quantity);
    }
    return out;
}

class UserDataTest : public UserDataFixture {};

TEST_F(UserDataTest, FirstStartCreatesTheDefaultRecordAndWritesBothFiles) {
    int loadedEvents = 0;
    // Loading happens inside Start(), so a handler added afterwards would miss the event.
    const auto token = UserData::DataLoadedEvent().add([&] { ++loadedEvents; });
    UserData& user = Start();
    UserData::DataLoadedEvent().remove(token);

    const auto& record = *user.ThePackedUserData();
    EXPECT_EQ(record.DataVersion, 2);
    // Currency entries carry no ID and are told apart by position alone, so their order must not
    // change: Gold comes first with 200.
    EXPECT_EQ(Entries(user, Kind::Currency), (std::vector<std::pair<std::string, std::int64_t>>{{"<null>", 200}, {"<null>", 0}}));
    EXPECT_EQ(Entries(user, Kind::BallInventory), (std::vector<std::pair<std::string, std::int64_t>>{{"BAL001", 0}}));
    // One entry per inventory row of the item table, not per row of DataArray.
    EXPECT_EQ(Entries(user, Kind::GameItem),
              (std::vector<std::pair<std::string, std::int64_t>>{{"ITM001", 3}, {"ITM002", 3}, {"ITM003", 3}, {"ITM004", 3}}));
    const auto log = Entries(user, Kind::Log);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "ABTestingIndex");
    // The test does not fix which variant a new player gets, so either value is accepted.
    EXPECT_TRUE(log[0].second == 0 || log[0].second == 1);
    EXPECT_EQ(log[1], (std::pair<std::string, std::int64_t>{"StageLastTouchIndex", -1}));
    EXPECT_EQ(log[2], (std::pair<std::string, std::int64_t>{"SendFirstUserStage0", 0}));

    const auto& personal = *record.ThePackedUserPersonalData;
    EXPECT_EQ(personal.MUID, "device-1");
    EXPECT_EQ(personal.SelectedBallID, "BAL001");
    EXPECT_EQ(*personal.RescueLevelIndices, (std::vector<std::int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(*personal.RescueLevelFilters, (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
    EXPECT_TRUE(record.ThePackedServiceData->StatisticsDict->empty());
    EXPECT_TRUE(record.ThePackedUserStageInfo->empty());
    const auto& modes = *record.GameModeIntDict;
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_TRUE((*modes.find(GameModeType::Normal))->empty());
    // find returns a pointer to the stored value, and that value must itself be dereferenced to
    // reach the inner dictionary, hence the two steps.
    EXPECT_EQ(*(*modes.find(GameModeType::Infinity))->find("BestTurn"), 0);

    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(senderStarts, 1);
    // Nothing is on disk yet, so both records must start out dirty or the first flush would write
    // no files.
    EXPECT_TRUE(user.IsDirtyUserData());
    EXPECT_TRUE(user.IsDirtyLocalOnlyData());
    Flush();
    EXPECT_FALSE(user.IsDirtyUserData());
    EXPECT_FALSE(user.IsDirtyLocalOnlyData());
    const auto lod = ReadSave<PackedLocalOnlyData>("/lod");
    ASSERT_NE(lod, nullptr);
    EXPECT_TRUE(lod->TheWebAPIRequestQueue->TheQueue->empty());
    EXPECT_NE(ReadSave<PackedUserData>("/upd"), nullptr);
}

// Makes one change through each route, then compares the reloaded record both member by member and
// as a whole.
TEST_F(UserDataTest, ChangesAreFlushedAndReadBackAlike) {
    UserData& user = Start();
    Flush();
    auto& record = *user.ThePackedUserData();
    // Quantity is a plain member that reports nothing, so the next line reports the change by
    // hand.
    user.GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = 1234;
    user.PropertyChanged();
    record.ThePackedUserPersonalData->SetSelectedBallID(std::string("BAL007"));
    // This direct assignment reports nothing either. It is saved because the record is already
    // dirty from the changes above.
    record.ThePackedUserPersonalData->LastOpenedStageIndex = 2;
    EXPECT_EQ(record.ThePackedServiceData->AccmulateStatistics("GameEnd_RescueFirst_1", 1), 1);
    for (int i = 0; i < 3; ++i) {
        auto info = std::make_shared<PackedUserStageInfo>();
        info->StageIndex = i;
        info->StageID = "STA" + std::to_string(i);
        // A stage added by hand has no callback until it is given one; without it, later setter
        // calls on this stage would not mark the record dirty.
        info->PropertyChanged = user.ChangeHandler();
        record.ThePackedUserStageInfo->push_back(info);
    }
    // Stages pushed to the list are not found by ID until the dictionary is rebuilt.
    user.UpdateUserStageInfoDict();
    auto item = std::make_shared<PackedWebAPIRequestQueueItem>();
    item->URL = "/api3/LevelSet_6/index/format/json";
    item->Method = "POST";
    item->BodyJsonString = R"({"level":1})";
    user.ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue->push_back(item);
    // The queue has its own dirty flag and file, so marking the player record would not save the
    // report.
    user.DirtyLocalOnlyData();
    Flush();
    // These bytes are taken before the reset and compared after reloading, which covers members
    // that no single check names, as well as the order of entries.
    const auto written = MessagePackCodec::Serialize(user.ThePackedUserData());

    UserData::ResetForTests();
    UserData& again = Start();
    const auto& back = *again.ThePackedUserData();
    EXPECT_EQ(again.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 1234);
    EXPECT_EQ(back.ThePackedUserPersonalData->SelectedBallID, "BAL007");
    EXPECT_EQ(back.ThePackedUserPersonalData->LastOpenedStageIndex, 2);
    EXPECT_EQ(*back.ThePackedServiceData->StatisticsDict->find("GameEnd_RescueFirst_1"), 1);
    ASSERT_EQ(back.ThePackedUserStageInfo->size(), 3u);
    // Looking up by ID and by position must lead to the same object, not to two equal copies.
    EXPECT_EQ(again.FindUserStageInfo("STA2"), again.GetUserStageInfo(2));
    const auto& queue = *again.ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue;
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue.front()->BodyJsonString, R"({"level":1})");
    EXPECT_EQ(MessagePackCodec::Serialize(again.ThePackedUserData()), written);
    EXPECT_FALSE(again.IsDirtyLocalOnlyData());  // "/lod" was of the current version
}

TEST_F(UserDataTest, SettersThatReportAChangeMarkTheRecordDirty) {
    UserData& user = Start();
    auto& record = *user.ThePackedUserData();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool reports;
    };
    // The rows marked false assign members directly. They record that such changes stay unsaved
    // until something else marks the record dirty.
    const Case cases[] = {
        {"LastPlayedStageIndex", [&] { record.ThePackedUserPersonalData->SetLastPlayedStageIndex(3); }, true},
        {"SelectedSkinIndex", [&] { record.ThePackedUserPersonalData->SetSelectedSkinIndex(2); }, true},
        {"DailyRewardDay", [&] { record.ThePackedServiceData->SetDailyRewardDay(4); }, true},
        {"AccmulateStatistics", [&] { record.ThePackedServiceData->AccmulateStatistics("x", 2); }, true},
        {"record PropertyChanged", [&] { record.PropertyChanged(); }, true},
        {"ParadeRewardDay", [&] { record.ThePackedServiceData->ParadeRewardDay = 2; }, false},
        {"LastOpenRescueLevelIndex", [&] { record.ThePackedUserPersonalData->LastOpenRescueLevelIndex = 1; }, false},
    };
    for (const Case& c : cases) {
        // Each case needs a clean start, or the flag left by the previous case would make a setter
        // that reports nothing look right.
        Flush();
        ASSERT_FALSE(user.IsDirtyUserData());
        c.change();
        EXPECT_EQ(user.IsDirtyUserData(), c.reports) << c.name;
    }
}

// A bad stage list is no reason to reject the whole record: all four entries stay in the list, and
// only the dictionary leaves out those it cannot index.
TEST_F(UserDataTest, RepeatedOrMissingStageIDKeepsTheRecordAndTheFirstEntry) {
    PackedUserData stored;
    stored.ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
    stored.ThePackedServiceData = std::make_shared<PackedServiceData>();
    auto& stages = stored.ThePackedUserStageInfo.emplace();
    for (const char* id : {"STA0", "STA1", "STA0", ""}) {
        auto info = std::make_shared<PackedUserStageInfo>();
        // The size is read before the push, so the indices run 0 to 3 and the clear counts 10 to
        // 13. Finding 10 under "STA0" therefore proves that the first entry won; the repeat at
        // position 2 holds 12.
        info->StageIndex = static_cast<std::int32_t>(stages.size());
        if (*id) info->StageID = id;
        info->ClearCount = info->StageIndex + 10;
        stages.push_back(info);
    }
    WriteSave("/upd", stored);
    LogCapture log;
    UserData& user = Start();
    EXPECT_FALSE(std::filesystem::exists(PersistentFile("/upd.bad")));
    ASSERT_EQ(user.ThePackedUserData()->ThePackedUserStageInfo->size(), 4u);
    EXPECT_EQ(user.FindUserStageInfo("STA0")->ClearCount, 10);
    EXPECT_EQ(user.ThePackedUserData()->UserStageInfoDict.size(), 2u);
    EXPECT_TRUE(log.contains("the stage record at position 2 repeats the StageID \"STA0\"; the first record keeps it"));
    EXPECT_TRUE(log.contains("the stage record at position 3 has no StageID"));
    // Each stage record reports its changes.
    Flush();
    // This entry is not in the dictionary and can be reached only by position, yet its changes
    // must still mark the record dirty.
    user.GetUserStageInfo(3)->SetClearRank(2);
    EXPECT_TRUE(user.IsDirtyUserData());
}

// The limit has to apply to what the data expands into, since the size of a compressed file says
// little about it.
TEST_F(UserDataTest, ASmallSaveThatExpandsIntoTooManyRecordsIsKeptAside) {
    PackedUserData stored;
    // The list holds the same pointer 100000 times. Each place is written out in full, and such
    // repetition compresses very well.
    stored.ThePackedUserStageInfo.emplace(100000, std::make_shared<PackedUserStageInfo>());
    const auto framed = MessagePackCodec::SerializeFramed(&stored);
    // Guards the premise: at less than one byte per record, the file size alone could not give the
    // problem away.
    ASSERT_LT(framed.size(), 100000u) << "the compressed file is small";
    WriteFileBytes(PersistentFile("/upd"), framed);
    LogCapture log;
    UserData& user = Start();
    EXPECT_TRUE(std::filesystem::exists(PersistentFile("/upd.bad")));
    EXPECT_TRUE(log.contains("exceeds the limit")) << "a clear error";
    EXPECT_TRUE(user.ThePackedUserData()->ThePackedUserStageInfo->empty());
}

// Values out of range are corrected one by one instead of rejecting the record.
TEST_F(UserDataTest, IndicesAndCountersOutOfRangeAreRepairedOnReading) {
    PackedUserData stored;
    stored.ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
    // The -7 and INT32_MIN both become -1, the value of an unused slot, while 2, -1 and 0 are
    // valid and stay as they are.
    stored.ThePackedUserPersonalData->RescueLevelIndices = std::vector<std::int32_t>{-7, 2, INT32_MIN, -1, 0};
    // Unlike the entries of the array, this index is repaired to 0, not to -1.
    stored.ThePackedUserPersonalData->LastOpenRescueLevelIndex = -3;
    stored.ThePackedServiceData = std::make_shared<PackedServiceData>();
    auto info = std::make_shared<PackedUserStageInfo>();
    info->StageID = "STA0";
    info->ClearCount = INT32_MIN;
    // Too large a rank is lowered to 3 instead of going back to the default of 1.
    info->ClearRank = 99;
    stored.ThePackedUserStageInfo.emplace(1, info);
    WriteSave("/upd", stored);
    LogCapture log;
    UserData& user = Start();
    const auto& personal = *user.ThePackedUserData()->ThePackedUserPersonalData;
    EXPECT_EQ(*personal.RescueLevelIndices, (std::vector<std::int32_t>{-1, 2, -1, -1, 0}));
    EXPECT_EQ(personal.LastOpenRescueLevelIndex, 0);
    EXPECT_EQ(user.FindUserStageInfo("STA0")->ClearCount, 0);
    EXPECT_EQ(user.FindUserStageInfo("STA0")->ClearRank, 3);
    // The log names both the level and the old value, so the lost number can still be found.
    EXPECT_TRUE(log.contains("the rescue index of level 0 was -7"));
    EXPECT_FALSE(std::filesystem::exists(PersistentFile("/upd.bad"))) << "the record itself is kept";
}

// Adding 5 to INT64_MAX - 1 would overflow, which is undefined for signed integers, so the total
// stops at INT64_MAX.
TEST(PackedServiceDataTest, StatisticsStopAtTheirLargestValue) {
    PackedServiceData service;
    service.AccmulateStatistics("plays", INT64_MAX - 1);
    EXPECT_EQ(service.AccmulateStatistics("plays", 5), INT64_MAX);
}

TEST_F(UserDataTest, NilPartsOfAStoredRecordAreRepairedWithDefaults) {
    PackedUserData stored;  // version 2, every part nil
    WriteSave("/upd", stored);
    LogCapture log;
    UserData& user = Start();
    const auto& record = *user.ThePackedUserData();
    ASSERT_NE(record.ThePackedServiceData, nullptr);
    ASSERT_NE(record.ThePackedUserPersonalData, nullptr);
    EXPECT_EQ(record.ThePackedUserPersonalData->MUID, "device-1");
    EXPECT_EQ(Entries(user, Kind::Currency).size(), 2u);
    // The repair restores the two currency entries but grants no game items, although a first
    // start gives three of each.
    EXPECT_TRUE(Entries(user, Kind::GameItem).empty());
    ASSERT_TRUE(record.GameModeIntDict.has_value());
    // The inner dictionary must hold the key itself, so the pointer returned by find is tested,
    // not the score.
    EXPECT_NE((*record.GameModeIntDict->find(GameModeType::Infinity))->find("BestScore"), nullptr);
    EXPECT_EQ(record.ThePackedUserPersonalData->RescueLevelIndices->size(), 5u);
    EXPECT_TRUE(log.contains("the player record had no inventory; repaired with defaults"));
    EXPECT_FALSE(std::filesystem::exists(PersistentFile("/upd.bad")));
    // The repaired record hooks its new parts.
    Flush();
    // Parts created during repair need the change callback as well; the flush just before makes
    // this setter the only possible source of the dirty flag.
    record.ThePackedServiceData->SetDailyRewardDay(1);
    EXPECT_TRUE(user.IsDirtyUserData());
}

TEST_F(UserDataTest, ShortCurrencyListIsPaddedAndOtherEntriesStay) {
    UserData& first = Start();
    // Cutting the list to one entry removes the second currency but keeps Gold at position 0, so
    // the next line can still reach it.
    first.GetInventoryList(Kind::Currency)->resize(1);
    first.GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = 77;
    // A null item is stored as such and must be dropped on loading, since code that walks the
    // list, such as Entries, dereferences each item.
    first.GetInventoryList(Kind::BallInventory)->push_back(nullptr);
    first.PropertyChanged();
    Flush();
    UserData::ResetForTests();
    UserData& user = Start();
    EXPECT_EQ(Entries(user, Kind::Currency), (std::vector<std::pair<std::string, std::int64_t>>{{"<null>", 77}, {"<null>", 0}}));
    EXPECT_EQ(Entries(user, Kind::BallInventory).size(), 1u);
    EXPECT_EQ(Entries(user, Kind::GameItem).size(), 4u);
}

// A cloud copy is checked before it replaces anything. A failed load must leave the record, the
// dirty flag and the event count untouched.
TEST_F(UserDataTest, LoadRawDataExternalSwapsInOnlyAReadableRecord) {
    UserData& user = Start();
    Flush();
    // Holding the pointer lets the test check identity: after a failed load it must be the same
    // object, not an equal one.
    const auto before = user.ThePackedUserData();
    int events = 0;
    const auto token = UserData::DataLoadedEvent().add([&] { ++events; });
    const std::vector<std::vector<std::uint8_t>> unreadable = {
        {}, {0xC0}, {0x93, 0x01, 0x02, 0x03}, {0x86, 0xAB, 'D', 'a', 't', 'a'}, {0xC9, 0x00, 0x00, 0x00, 0x09, 0x63}};
    for (const auto& bytes : unreadable) {
        const auto result = user.LoadRawDataExternal(bytes);
        EXPECT_FALSE(result.Ok);
        EXPECT_FALSE(result.Error.empty());
        EXPECT_EQ(user.ThePackedUserData(), before);
        EXPECT_FALSE(user.IsDirtyUserData());
    }
    EXPECT_EQ(events, 0);
    // Start() has already started the sender, so the later check looks at the increase, not at the
    // total.
    const int startsBefore = senderStarts;

    // A cloud copy of another record: framed, with the B variant.
    auto other = PlayerRecordRepair::CreateDefault(*DataManager::Instance().RawItemDataCollection(), "other", 5);
    // A default record may hold either variant, so it is set to 1 here to make the expected table
    // and version letter certain.
    UnifiedInventoryAccess::Find(*other, Kind::Log, "ABTestingIndex")->Quantity = 1;
    UnifiedInventoryAccess::Currency(*other, UnifiedInventoryCurrencyType::Gold)->Quantity = 999;
    const auto framed = MessagePackCodec::SerializeFramed(other);
    // Confirms that the payload really is framed, so the successful load below covers that form
    // and not the plain one.
    ASSERT_EQ(framed.front(), 0xC9);
    EXPECT_TRUE(user.LoadRawDataExternal(framed).Ok);
    UserData::DataLoadedEvent().remove(token);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(senderStarts, startsBefore + 1);
    // The loaded copy exists only in memory at this point; being dirty is what gets it written to
    // "/upd".
    EXPECT_TRUE(user.IsDirtyUserData());
    EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 999);
    EXPECT_EQ(user.ThePackedUserData()->ThePackedUserPersonalData->MUID, "other");
    // The loaded variant selects the stage table and the version letter.
    EXPECT_EQ(DataManager::Instance().CurrentStageVariant(), 1);
    EXPECT_EQ(user.GetAppFullVersion(), "1.2.3_B");
}

// The payload from GetThePackedUserData must be accepted by LoadRawDataExternal and give back the
// same record.
TEST_F(UserDataTest, CloudCopyRoundTrips) {
    UserData& user = Start();
    user.GetCurrency(UnifiedInventoryCurrencyType::Star)->Quantity = 45;
    const auto payload = user.GetThePackedUserData();
    // Nothing is flushed after the quantity is set, so once the singleton is dropped the 45 can
    // come back only through the payload.
    const auto plain = MessagePackCodec::Serialize(user.ThePackedUserData());
    UserData::ResetForTests();
    UserData& fresh = Start();
    ASSERT_TRUE(fresh.LoadRawDataExternal(payload).Ok);
    EXPECT_EQ(MessagePackCodec::Serialize(fresh.ThePackedUserData()), plain);
}

// Only the value 1 selects the second stage table. Any other value tried here, including the
// unexpected 3, falls back to table 0 and the letter A.
TEST_F(UserDataTest, SavedVariantSelectsTheStageTableAtStartUp) {
    for (std::int64_t variant : {0, 1, 3}) {
        auto stored = PlayerRecordRepair::CreateDefault(MakeItems(), "d", 5);
        UnifiedInventoryAccess::Find(*stored, Kind::Log, "ABTestingIndex")->Quantity = variant;
        WriteSave("/upd", *stored);
        UserData& user = Start();
        const int expected = variant == 1 ? 1 : 0;
        EXPECT_EQ(DataManager::Instance().CurrentStageVariant(), expected) << variant;
        EXPECT_EQ(user.GetAppFullVersion(), expected ? "1.2.3_B" : "1.2.3_A");
        // Both singletons are reset, because the variant chosen in one pass lives in DataManager
        // and would otherwise carry over into the next.
        UserData::ResetForTests();
        DataManager::ResetForTests();
    }
}

// The sound hook must be called before the new value is stored.
TEST_F(UserDataTest, SoundSwitchesTellTheSoundManagerFirst) {
    UserData& user = Start();
    EXPECT_TRUE(user.IsBGM());
    EXPECT_TRUE(user.IsSFX());
    EXPECT_TRUE(user.IsAlarm());
    EXPECT_FALSE(user.IsRating());
    EXPECT_FALSE(user.MainMenuFreeGold());
    bool storedWhenSwitched = false;
    // Replaces the fixture's hook but keeps filling musicCalls. While it runs, IsBGM() must still
    // return the old value true, so storedWhenSwitched stays false.
    user.Hooks().SetMusicOn = [&](bool on) {
        musicCalls.push_back(on);
        storedWhenSwitched = !user.IsBGM();
    };
    user.SetIsBGM(false);
    user.SetIsSFX(false);
    user.SetIsRating(true);
    EXPECT_EQ(musicCalls, std::vector<bool>{false});
    EXPECT_FALSE(storedWhenSwitched);
    EXPECT_EQ(effectCalls, std::vector<bool>{false});
    EXPECT_FALSE(user.IsBGM());
    // The default of 9 could not come from a switch, so reading 0 or 1 proves that the value was
    // really stored.
    EXPECT_EQ(user.Preferences().getInt("IsSFX", 9), 0);
    EXPECT_EQ(user.Preferences().getInt("IsRating", 9), 1);
    // The switch is not a plain test for non-zero: a stored 2 reads as off.
    user.Preferences().setInt("IsAlarm", 2);
    EXPECT_FALSE(user.IsAlarm());
}

// Each flag is stored as the midnight of the day it was set, so it expires without any reset when
// the day changes.
TEST_F(UserDataTest, DailyAdFlagsHoldForTheDayTheyWereSet) {
    // The clock is fixed at noon so that the test cannot cross midnight while it runs.
    const std::int64_t noon = engine::CalendarTime{2024, 3, 9, 12, 0, 0}.toTicks();
    auto clock = engine::WallClock::useFixed(noon, false);
    UserData& user = Start();
    EXPECT_FALSE(user.DidNormalLastChanceAdsToday());
    user.SetDidNormalLastChanceAdsToday(true);
    EXPECT_TRUE(user.DidNormalLastChanceAdsToday());
    EXPECT_FALSE(user.DidInfinityLastChanceAdsToday());
    EXPECT_EQ(user.Preferences().getString("NormalLastChanceAdsToday"),
              std::to_string(engine::WallClock::todayMidnightTicks()));
    // One full day later the stored midnight lies before today's, and the flag reads as false
    // again.
    clock->advance(engine::WallClock::kTicksPerDay);
    EXPECT_FALSE(user.DidNormalLastChanceAdsToday());
    user.SetDidRescueLastChanceAdsToday(true);
    user.SetDidRescueLastChanceAdsToday(false);
    EXPECT_EQ(user.Preferences().getString("RescueLastChanceAdsToday"), "0");
    // Preference text that is no number must read as not set instead of failing.
    for (const char* text : {"not a number", "12abc", ""}) {
        user.Preferences().setString("InfinityLastChanceAdsToday", text);
        EXPECT_FALSE(user.DidInfinityLastChanceAdsToday()) << text;
    }
    // The boundary is exact: midnight itself belongs to today, and one tick earlier is before
    // today.
    EXPECT_TRUE(UserData::IsBeforeToday(engine::WallClock::todayMidnightTicks() - 1));
    EXPECT_FALSE(UserData::IsBeforeToday(engine::WallClock::todayMidnightTicks()));
}

class UserDataLanguageTest : public UserDataFixture {
protected:
    // Configures the managers but does not call Start(), and installs the hooks before the first
    // read of LastLanguage(), which may store a value and fire LanguageChanged.
    UserData& StartWithLanguages(Lang device) {
        ConfigureManagers();
        UserData& user = UserData::Instance();
        auto& hooks = user.Hooks();
        hooks.DeviceLanguage = [device] { return device; };
        // This table and KeywordOfLanguage below must mirror each other, or a stored language
        // would not read back. The keyword "de" stands for Dutch here, and German has no keyword
        // at all.
        hooks.LanguageOfKeyword = [](std::string_view k) -> std::optional<Lang> {
            if (k == "en") return Lang::English;
            if (k == "ko") return Lang::Korean;
            if (k == "de") return Lang::Dutch;
            return std::nullopt;
        };
        hooks.KeywordOfLanguage = [](Lang l) -> std::optional<std::string> {
            if (l == Lang::English) return "en";
            if (l == Lang::Korean) return "ko";
            if (l == Lang::Dutch) return "de";
            return std::nullopt;
        };
        hooks.LanguageChanged = [this] { ++refreshes; };
        return user;
    }
    int refreshes = 0;
};

// The first read has a side effect: it stores the device language and refreshes the labels once.
// The second read finds the stored keyword, so the count stays at 1.
TEST_F(UserDataLanguageTest, FirstReadStoresTheDeviceLanguage) {
    UserData& user = StartWithLanguages(Lang::Korean);
    EXPECT_EQ(user.LastLanguage(), Lang::Korean);
    EXPECT_EQ(user.Preferences().getString("LASTLANGUAGE"), "ko");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(user.LastLanguage(), Lang::Korean);
    EXPECT_EQ(refreshes, 1);
}

// German has no keyword in the hooks, so it cannot be stored, and English is stored in its place.
TEST_F(UserDataLanguageTest, DeviceLanguageTheGameLacksBecomesEnglish) {
    UserData& user = StartWithLanguages(Lang::German);
    EXPECT_EQ(user.LastLanguage(), Lang::English);
    EXPECT_EQ(user.Preferences().getString("LASTLANGUAGE"), "en");
}

// The device is set to Korean on purpose: a bad stored keyword gives English, not the device
// language, and reading leaves the stored text alone.
TEST_F(UserDataLanguageTest, UnknownStoredKeywordReadsAsEnglishAndStoresNothing) {
    UserData& user = StartWithLanguages(Lang::Korean);
    user.Preferences().setString("LASTLANGUAGE", "xx");
    EXPECT_EQ(user.LastLanguage(), Lang::English);
    EXPECT_EQ(user.Preferences().getString("LASTLANGUAGE"), "xx");
    EXPECT_EQ(refreshes, 0);
}

// Setting the same language twice refreshes once, and a language without a keyword is ignored and
// leaves the current one in place.
TEST_F(UserDataLanguageTest, ChangingTheLanguageRefreshesLabelsOnlyOnAChange) {
    UserData& user = StartWithLanguages(Lang::English);
    user.SetLastLanguage(Lang::Dutch);
    EXPECT_EQ(user.Preferences().getString("LASTLANGUAGE"), "de");
    EXPECT_EQ(refreshes, 1);
    user.SetLastLanguage(Lang::Dutch);
    EXPECT_EQ(refreshes, 1);
    user.SetLastLanguage(Lang::Thai);  // not offered: nothing changes
    EXPECT_EQ(user.LastLanguage(), Lang::Dutch);
    EXPECT_EQ(refreshes, 1);
}

class UserDataAdsTest : public UserDataFixture {
protected:
    UserData& StartWithAds() {
        // The clock is fixed before Start(), so that the pacing measures from a known time.
        clock = engine::WallClock::useFixed(engine::CalendarTime{2024, 3, 9, 12, 0, 0}.toTicks(), false);
        UserData& user = Start();
        user.Hooks().IsInterstitialReady = [this] { return adReady; };
        // The close action is kept and not run, so the test decides when the ad closes and can
        // check that nothing continues before that.
        user.Hooks().ShowInterstitial = [this](std::function<void()> onClose) {
            ++shown;
            pendingClose = std::move(onClose);
        };
        return user;
    }
    // Runs a check; true when an ad showed. The ad closes at once.
    bool Check(UserData& user, bool force = false, bool firstStage = false) {
        const int before = shown;
        int closes = 0;
        user.CheckAdsPlay([&] { ++closes; }, force, firstStage);
        const bool showed = shown > before;
        // The caller's action must run exactly once in either case: at once when no ad shows,
        // otherwise only after the ad closes.
        EXPECT_EQ(closes, showed ? 0 : 1);
        if (showed) {
            pendingClose();
            EXPECT_EQ(closes, 1);
        }
        return showed;
    }
    std::shared_ptr<engine::FixedClockSource> clock;
    bool adReady = true;
    int shown = 0;
    std::function<void()> pendingClose;
};

// The first ad needs one stage since the start, later ones need two: after the ad at count 1,
// count 2 is too early and count 3 is due. Passing the interval makes an ad due without any new
// stage.
TEST_F(UserDataAdsTest, InterstitialPacing) {
    UserData& user = StartWithAds();
    EXPECT_FALSE(Check(user));               // just started
    EXPECT_FALSE(Check(user, true, true));   // a first player's first stage, even when forced
    user.GamePlayCount = 1;
    EXPECT_TRUE(Check(user));                // one stage since start
    // Showing an ad stores the current play count, which is the base for the next difference.
    EXPECT_EQ(user.LastInterstitialPlayCount(), 1);
    user.GamePlayCount = 2;
    EXPECT_FALSE(Check(user));               // one stage since the last ad
    user.GamePlayCount = 3;
    adReady = false;
    // A missed ad must not move that base, or the next check at the same count would no longer be
    // due.
    EXPECT_FALSE(Check(user));               // due, but no ad ready
    adReady = true;
    EXPECT_TRUE(Check(user));
    EXPECT_TRUE(Check(user, true));          // forced
    // The clock has stood still until now. One tick short of 1,200,000,000 shows nothing, and
    // reaching that number exactly is enough.
    clock->advance(1'199'999'999);
    EXPECT_FALSE(Check(user));               // not yet past the interval
    clock->advance(1);
    EXPECT_TRUE(Check(user));
}

// An empty action must be skipped on both paths: when no ad is due, and when a forced ad closes.
TEST_F(UserDataAdsTest, CloseActionMayBeEmpty) {
    UserData& user = StartWithAds();
    user.CheckAdsPlay(nullptr, false, false);
    user.CheckAdsPlay(nullptr, true, false);
    // Stops here if no ad showed, because calling an empty std::function on the next line would
    // throw.
    ASSERT_EQ(shown, 1);
    pendingClose();
    EXPECT_EQ(user.LastInterstitialPlayCount(), 0);
}

}  // namespace
}  // namespace Trelix6::test
