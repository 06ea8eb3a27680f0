/*
 * Checks what happens to the player record "/upd" and the device-only record "/lod" when a save
 * file is damaged, missing or cannot be written. The loading tests put bytes on disk and then call
 * Start(), because loading happens there. The writing tests replace the save folder with a plain
 * file to force failures, and move the fixture's seconds by hand to reach or miss the retry time.
 * Results are read from three places: the files, the dirty flags and the captured log.
 */
#include <algorithm>

#include "DataManagerFixture.h"

namespace Trelix6::test {
namespace {

using engine::LogCapture;

class SaveFileTest : public UserDataFixture {
protected:
    // A "/lod" with one queued report.
    void WriteQueuedReport() {
        // Both the queue pointer and the list inside it have to be created here, since push_back
        // needs an existing list.
        PackedLocalOnlyData lod;
        lod.TheWebAPIRequestQueue = std::make_shared<PackedWebAPIRequestQueue>();
        auto item = std::make_shared<PackedWebAPIRequestQueueItem>();
        item->BodyJsonString = R"({"level":7})";
        lod.TheWebAPIRequestQueue->TheQueue.emplace().push_back(item);
        WriteSave("/lod", lod);
    }

    // Follows the whole chain without null checks, so it may be called only after a Start() that
    // left a queue in place.
    std::size_t QueuedReports() {
        return UserData::Instance().ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue->size();
    }
};

// A damaged "/upd" must not cost the player the reports waiting in "/lod". This differs from a
// missing "/upd", where the queue is emptied.
TEST_F(SaveFileTest, UnreadablePlayerRecordIsKeptAsideAndTheQueueSurvives) {
    auto good = PlayerRecordRepair::CreateDefault(MakeItems(), "d", 5);
    // The good record carries the MUID "d", while a fresh one gets "device-1", so the later MUID
    // check shows that nothing was salvaged from the truncated copy.
    auto plain = MessagePackCodec::Serialize(good);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The nil and empty cases matter because neither holds a record, yet the file exists, so both
    // must be kept aside like the corrupt ones.
    const Case cases[] = {
        {"corrupt", {0x86, 0xAB, 0xFF, 0x00, 0x12}},
        {"truncated", std::vector<std::uint8_t>(plain.begin(), plain.begin() + static_cast<long>(plain.size() / 2))},
        {"nil", {0xC0}},
        {"wrong layout", {0x93, 0x01, 0x02, 0x03}},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        // Both singletons are dropped so that each case loads from disk again. The old "/upd.bad"
        // is removed too, or a copy left by the previous case could hide a missing one.
        UserData::ResetForTests();
        DataManager::ResetForTests();
        std::filesystem::remove(PersistentFile("/upd.bad"));
        WriteFileBytes(PersistentFile("/upd"), c.bytes);
        WriteQueuedReport();
        LogCapture log;
        int events = 0;
        // The handler is added before Start() because the event fires during loading, and removed
        // before the captured counter leaves scope.
        const auto token = UserData::DataLoadedEvent().add([&] { ++events; });
        UserData& user = Start();
        UserData::DataLoadedEvent().remove(token);

        EXPECT_EQ(ReadFileBytes(PersistentFile("/upd.bad")), c.bytes) << c.name;
        EXPECT_TRUE(log.contains("the unreadable player record is kept as /upd.bad")) << c.name;
        EXPECT_EQ(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 200) << c.name;
        EXPECT_EQ(QueuedReports(), 1u) << c.name;
        EXPECT_EQ(events, 1) << c.name;
        // This writes the fresh default record to "/upd". The kept copy is compared again
        // afterwards, since a later save must not overwrite it.
        Flush();
        const auto written = ReadSave<PackedUserData>("/upd");
        ASSERT_NE(written, nullptr) << c.name;
        EXPECT_EQ(written->ThePackedUserPersonalData->MUID, "device-1");
        EXPECT_EQ(ReadFileBytes(PersistentFile("/upd.bad")), c.bytes) << c.name;  // the new record went to "/upd"
    }
}

// With no "/upd" at all there is nothing to keep aside, and the report in a readable "/lod" is
// dropped. The dirty flag makes sure the emptied queue reaches the disk.
TEST_F(SaveFileTest, MissingPlayerRecordStartsFreshWithAnEmptyQueue) {
    WriteQueuedReport();
    LogCapture log;
    UserData& user = Start();
    EXPECT_TRUE(log.contains("cannot read /upd"));
    EXPECT_FALSE(std::filesystem::exists(PersistentFile("/upd.bad")));
    EXPECT_EQ(QueuedReports(), 0u);
    EXPECT_TRUE(user.IsDirtyLocalOnlyData());
}

// The reverse case: damage to "/lod" resets only the queue and leaves the player record alone.
TEST_F(SaveFileTest, UnreadableDeviceOnlyRecordIsReplacedByAnEmptyQueue) {
    WriteSave("/upd", *PlayerRecordRepair::CreateDefault(MakeItems(), "d", 5));
    WriteFileBytes(PersistentFile("/lod"), {0x82, 0xA1});
    LogCapture log;
    UserData& user = Start();
    EXPECT_TRUE(log.contains("/lod cannot be read"));
    EXPECT_EQ(QueuedReports(), 0u);
    EXPECT_TRUE(user.IsDirtyLocalOnlyData());
    EXPECT_EQ(user.ThePackedUserData()->ThePackedUserPersonalData->MUID, "d");  // the player record is kept
}

// Traced in seconds from the first failure: 0 fails, 0.5 is skipped, 1.1 fails again, and that
// moves the next try to 2.1. The folder is restored at 1.1, but the record stays dirty until 2.1.
TEST_F(SaveFileTest, FailedWriteKeepsTheRecordDirtyAndIsRetriedAfterASecond) {
    UserData& user = Start();
    // The save folder turns into a file: every write fails.
    std::filesystem::remove_all(folders.persistent);
    // With a regular file at the folder's path, no file can be created beneath it.
    WriteFileBytes(folders.persistent, {0x01});
    LogCapture log;
    user.CheckDirtyUserData();
    EXPECT_TRUE(user.IsDirtyUserData());
    EXPECT_EQ(log.count("cannot write /upd"), 1);

    seconds += 0.5;
    user.CheckDirtyUserData();  // too soon to try again
    seconds += 0.6;
    user.CheckDirtyUserData();  // tried again, failed again, not logged again
    EXPECT_TRUE(user.IsDirtyUserData());
    EXPECT_EQ(log.count("cannot write /upd"), 1);
    user.CheckDirtyLocalOnlyData();  // the other file fails on its own
    EXPECT_EQ(log.count("cannot write /lod"), 1);

    std::filesystem::remove(folders.persistent);
    std::filesystem::create_directories(folders.persistent);
    user.CheckDirtyUserData();
    EXPECT_TRUE(user.IsDirtyUserData()) << "written before the retry time";
    seconds += 1.0;
    user.CheckDirtyUserData();
    EXPECT_FALSE(user.IsDirtyUserData());
    // The count covers real attempts only, at 0 and 1.1; calls skipped for being too early are not
    // failures.
    EXPECT_TRUE(log.contains("/upd written after 2 failed tries"));
    EXPECT_NE(ReadSave<PackedUserData>("/upd"), nullptr);

    // A later failure run is logged again.
    std::filesystem::remove_all(folders.persistent);
    WriteFileBytes(folders.persistent, {0x01});
    // The successful write left the record clean, so it has to be marked dirty before another
    // write is attempted. The success also ended the waiting time, so this try runs at once.
    user.PropertyChanged();
    user.CheckDirtyUserData();
    EXPECT_EQ(log.count("cannot write /upd"), 2);
}

// FlushAtExit must ignore the retry delay, as there is no later moment to save.
TEST_F(SaveFileTest, TheExitFlushTriesOnceMoreAndSaysWhenItCannotSave) {
    UserData& user = Start();
    Flush();
    std::filesystem::remove_all(folders.persistent);
    WriteFileBytes(folders.persistent, {0x01});
    user.PropertyChanged();
    user.CheckDirtyUserData();  // fails: the next try waits a second
    // The disk recovers a moment before a normal exit.
    std::filesystem::remove(folders.persistent);
    std::filesystem::create_directories(folders.persistent);
    // Only 0.2 of the one-second wait has passed, so an ordinary check would still skip the write.
    seconds += 0.2;
    LogCapture log;
    user.FlushAtExit();
    EXPECT_FALSE(user.IsDirtyUserData()) << "the last change is written";
    EXPECT_NE(ReadSave<PackedUserData>("/upd"), nullptr);

    std::filesystem::remove_all(folders.persistent);
    WriteFileBytes(folders.persistent, {0x01});
    user.PropertyChanged();
    user.FlushAtExit();
    EXPECT_TRUE(log.contains("the last change to /upd is not saved"));
}

TEST_F(SaveFileTest, WritesLeaveNoTemporaries) {
    Start();
    Flush();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folders.persistent))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before the exact
    // comparison. A leftover temporary would show up as an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"lod", "upd"}));
}

}  // namespace
}  // namespace Trelix6::test
