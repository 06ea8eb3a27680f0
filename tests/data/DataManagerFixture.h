/*
 * Builds small tables and maps in memory, writes them as .bin files under a temporary root and
 * points DataManager and UserData at them. The Make functions produce records, TestAssets encodes
 * and stores them, and UserDataFixture adds save folders, a hand-driven clock and recording hooks.
 * Both managers are reached through static calls and outlive a test body, so SingletonReset drops
 * them before and after each test. A test can change files after the fixture is built and before
 * it configures the managers.
 */
#pragma once

// Small asset folders and save folders in temporary directories for the data manager and
// player record tests.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/RecordJson.h"
#include "data/codec/MessagePackCodec.h"
#include "data/manager/DataManager.h"
#include "data/maps/StageMapData.h"
#include "data/tables/BlockDataCollection.h"
#include "data/tables/DailyRewardDataCollection.h"
#include "data/tables/InfinityStageDataCollection.h"
#include "data/tables/ItemDataCollection.h"
#include "data/tables/StageDataCollection.h"
#include "data/tables/StageRescueDataCollection.h"
#include "data/tables/UnifiedRewardDataCollection.h"
#include "data/user/PlayerRecordRepair.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserData.h"
#include "engine/base/CalendarTime.h"
#include "engine/base/FileStore.h"
#include "engine/base/FixedClockSource.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/ResourceStore.h"
#include "engine/base/WallClock.h"
#include "framework/randomize/Selector.h"
#include "support/StageMaps.h"
#include "support/TempFolder.h"

namespace Trelix6::test {

namespace fs = std::filesystem;

using TempFolder = trelix::test::TempFolder;

// Replaces any file of that name, so a test can write one resource repeatedly. The stream closes
// on return, which flushes the bytes before the next reader opens the file.
inline void WriteFileBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFileBytes(const fs::path& file) {
    // A file that cannot be opened yields an empty vector, not an exception. The stream buffer
    // iterators copy raw bytes; formatted extraction would drop those that look like white space.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Works for row types that have DataIndex and ID. Other members keep what the constructor of T
// gave them, so callers set whatever else a test depends on.
template <class T>
std::shared_ptr<T> Row(std::int32_t index, std::string id) {
    auto row = std::make_shared<T>();
    row->DataIndex = index;
    row->ID = std::move(id);
    return row;
}

inline BlockDataCollection MakeBlocks() {
    BlockDataCollection blocks;
    auto& rows = blocks.DataArray.emplace();
    rows.push_back(Row<BlockData>(0, "BLK001"));
    // The tens digit is the width in columns and the units digit the height in rows: 23 is two by
    // three, 12 is one by two. The map tests rely on these three sizes.
    rows.back()->BigTypeInt = 11;
    rows.push_back(Row<BlockData>(1, "BLK023"));  // two columns wide, three rows high
    rows.back()->BigTypeInt = 23;
    rows.push_back(Row<BlockData>(2, "BLK012"));  // one column, two rows
    rows.back()->BigTypeInt = 12;
    return blocks;
}

// The inventory rows differ from DataArray, so a test sees which one the default save reads.
inline ItemDataCollection MakeItems() {
    ItemDataCollection items;
    auto& all = items.DataArray.emplace();
    // The size is read before the push, so DataIndex equals the position in this array, 0 to 5.
    for (const char* id : {"ITM004", "ITM001", "ITM002", "ITM003", "ITM005", "ITM007"})
        all.push_back(Row<ItemData>(static_cast<std::int32_t>(all.size()), id));
    // Numbering starts again here, so one ID can have two indices: ITM004 is 0 in DataArray and 3
    // in InventoryArray.
    auto& inventory = items.InventoryArray.emplace();
    for (const char* id : {"ITM001", "ITM002", "ITM003", "ITM004"})
        inventory.push_back(Row<ItemData>(static_cast<std::int32_t>(inventory.size()), id));
    return items;
}

inline StageDataCollection MakeStages(const std::string& prefix, int count) {
    StageDataCollection stages;
    auto& rows = stages.DataArray.emplace();
    for (int i = 0; i < count; ++i) {
        auto row = Row<StageData>(i, prefix + std::to_string(i));
        // The path leaves out the prefix, so rows STA0 and STB0 both name "stage0". The two
        // variants differ by the folder their maps are in.
        row->MapFilePath = "stage" + std::to_string(i);
        rows.push_back(row);
    }
    return stages;
}

inline StageRescueDataCollection MakeRescue(int levels) {
    StageRescueDataCollection rescue;
    auto& rows = rescue.DataArray.emplace();
    auto& byLevel = rescue.DataIndicesByLevelInt.emplace();
    for (int level = 0; level < levels; ++level) {
        auto row = Row<StageRescueData>(level, "RSC" + std::to_string(level));
        // LevelInt counts from 1 while DataIndex and the file names count from 0. Level 1 is row
        // 0, with ID RSC0, map "rescue0" and the list {0} at position 0 of DataIndicesByLevelInt.
        row->LevelInt = level + 1;
        row->MapFilePath = "rescue" + std::to_string(level);
        rows.push_back(row);
        byLevel.push_back(std::vector<std::int32_t>{level});
    }
    return rescue;
}

inline InfinityStageDataCollection MakeInfinity(std::vector<std::pair<int, int>> ranges) {
    InfinityStageDataCollection infinity;
    auto& rows = infinity.DataArray.emplace();
    for (const auto& [low, high] : ranges) {
        // ID, index and path use the size before the push and so agree: the range {1, 30} becomes
        // INF0 with "inf0". Ranges are stored as given, with no check for gaps or overlap.
        auto row = Row<InfinityStageData>(static_cast<std::int32_t>(rows.size()), "INF" + std::to_string(rows.size()));
        row->TurnMin = low;
        row->TurnMax = high;
        row->MapFilePath = "inf" + std::to_string(rows.size());
        rows.push_back(row);
    }
    return infinity;
}

inline std::shared_ptr<StageMapBlockData> Cell(const std::string& id, int column, int row, int health = 5) {
    // The colour is fixed at BKC003, which differs from the rescue colour BKC001, so a test can
    // see that a load has changed it.
    return trelix::test::StageMapBuilder::cell(id, column, row, health, "BKC003");
}

// A map of 11 columns; each cell is stored where it names itself unless placed otherwise.
inline StageMapData MakeMap(const std::string& id, int rows, std::vector<std::shared_ptr<StageMapBlockData>> cells,
                            int columns = 11) {
    trelix::test::StageMapBuilder builder(rows, id, columns);
    int spare = 0;
    for (auto& cell : cells) {
        int c = cell->HorzIndex, r = cell->VertIndex;
        // Such a cell keeps the bad HorzIndex and VertIndex it names and moves to a slot that
        // exists. A loader test can then meet a cell whose own position lies off the grid.
        if (c < 0 || c >= columns || r < 0 || r >= rows) {
            // Spare slots run along the first row and then upward: with 11 columns, the first is
            // (0, 0) and the twelfth (0, 1). They are counted without looking at which slots are
            // already taken.
            c = spare % columns;  // a cell naming a place off the grid sits somewhere on it
            r = spare / columns;
            ++spare;
        }
        builder.place(c, r, cell);
    }
    return *builder.map;
}

// An assets folder: tables under Data/, maps under their folders, an optional manifest.
class TestAssets {
public:
    explicit TestAssets(fs::path root) : root_(std::move(root)) { fs::create_directories(root_); }

    const fs::path& root() const { return root_; }

    // The resource name is the path below the root without its extension, the same string later
    // passed to the loader. Tables are written plain; WriteMap uses the framed form.
    template <class T>
    void WriteTable(const std::string& resource, const T& record) {
        WriteFileBytes(root_ / (resource + ".bin"), MessagePackCodec::Serialize(&record));
    }
    // Takes bytes as they are, for files that no record would serialize to, such as a cut-off
    // frame.
    void WriteBytes(const std::string& resource, const std::vector<std::uint8_t>& bytes) {
        WriteFileBytes(root_ / (resource + ".bin"), bytes);
    }
    void WriteMap(const std::string& resource, const StageMapData& map) {
        WriteFileBytes(root_ / (resource + ".bin"), MessagePackCodec::SerializeFramed(&map));
    }
    // The caller passes the inner object; this adds the outer "tables" key.
    void WriteManifest(const nlohmann::json& tables) {
        const std::string text = nlohmann::json{{"tables", tables}}.dump();
        WriteFileBytes(root_ / "Data" / "manifest.json", std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    // Every table under its usual name: three bricks, items, stages A (3) and B (2), five
    // rescue levels, two Infinity ranges, one reward row and one daily row.
    void WriteStandardTables() {
        WriteTable("Data/BlockDataCollection", MakeBlocks());
        WriteTable("Data/ItemDataCollection", MakeItems());
        WriteTable("Data/StageDataCollection_A", MakeStages("STA", 3));
        WriteTable("Data/StageDataCollection_B", MakeStages("STB", 2));
        WriteTable("Data/StageRescueDataCollection", MakeRescue(5));
        WriteTable("Data/InfinityStageDataCollection", MakeInfinity({{1, 30}, {31, 60}}));
        // There are three reward rows. CustomData is JSON text held in a string: an object in
        // UNR001 and an array in UNR002, so a parser that expects named amounts meets both shapes.
        UnifiedRewardDataCollection rewards;
        auto& reward = rewards.DataArray.emplace();
        reward.push_back(Row<UnifiedRewardData>(0, "UNR001"));
        reward.back()->CustomData = std::string(R"({"gold": 50, "ITM001": 1})");
        reward.push_back(Row<UnifiedRewardData>(1, "UNR002"));
        reward.back()->CustomData = std::string("[1, 2]");
        reward.push_back(Row<UnifiedRewardData>(2, "UNR003"));
        reward.back()->CustomData = std::string("");
        WriteTable("Data/UnifiedRewardDataCollection", rewards);
        DailyRewardDataCollection daily;
        daily.DataArray.emplace().push_back(Row<DailyRewardData>(0, "DLY001"));
        daily.DataArray->back()->CustomData = std::string(R"({"gold": 100})");
        WriteTable("Data/DailyRewardDataCollection", daily);
        for (const char* name : {"Data/BlockColorDataCollection", "Data/BallDataCollection",
                                 "Data/GameSettingDataCollection", "Data/MarketDataCollection",
                                 "Data/LocalizationDataCollection"})
            WriteBytes(name, {0x91, 0x90});  // a collection holding an empty first array
        WriteManifest(nlohmann::json::object());  // every asset under its usual name
    }

    // Each call makes a separate store over the same root, so stores share the files but not the
    // object.
    std::shared_ptr<engine::ResourceStore> Store() const { return std::make_shared<engine::ResourceStore>(root_); }

private:
    fs::path root_;
};

// Starts every test with no managers and a quiet log; ends by dropping both singletons.
class SingletonReset : public ::testing::Test {
protected:
    // The constructor repeats the resets of the destructor, so a test starts clean even if earlier
    // code in the process set up the managers without this fixture. The fixed seed makes random
    // picks repeat from run to run.
    SingletonReset() {
        UserData::ResetForTests();
        DataManager::ResetForTests();
        engine::Log::setConsoleEnabled(false);
        Net::Orvane::Randomize::Selector::SeedAndReset(1234);
    }
    ~SingletonReset() override {
        UserData::ResetForTests();
        DataManager::ResetForTests();
        // Clock, selector and log are changed through static calls as well, so a setting left by
        // one test would otherwise carry over into the next.
        engine::WallClock::reset();
        Net::Orvane::Randomize::Selector::ResetForTests();
        engine::Log::reset();
    }
};

// A player record over a temporary save folder and the standard tables, with hooks that
// record what they were asked.
class UserDataFixture : public SingletonReset {
protected:
    // temp is declared before assets and is therefore built first, which this initializer needs.
    // The constructor stops short of configuring the managers, leaving room for a test to replace
    // tables or write save files.
    UserDataFixture() : assets(temp.path() / "assets") {
        assets.WriteStandardTables();
        // Both paths must be set before the FileStore is constructed from folders.
        folders.persistent = temp.path() / "persistent";
        folders.cache = temp.path() / "cache";
        files = std::make_shared<engine::FileStore>(folders);
        files->prepare();
    }

    void ConfigureManagers() {
        DataManagerContext dm;
        dm.Resources = assets.Store();
        DataManager::Configure(dm);
        UserDataContext ud;
        ud.Files = files;
        ud.Preferences = std::make_shared<engine::PreferenceStore>(*files);
        ud.DeviceUniqueIdentifier = "device-1";
        ud.ApplicationVersion = "1.2.3";
        // The lambda reads the member on each call, so a test moves time forward by assigning to
        // seconds.
        ud.MonotonicSeconds = [this] { return seconds; };
        ud.Hooks.StartRequestSender = [this] { ++senderStarts; };
        ud.Hooks.SetMusicOn = [this](bool on) { musicCalls.push_back(on); };
        ud.Hooks.SetEffectsOn = [this](bool on) { effectCalls.push_back(on); };
        UserData::Configure(ud);
    }

    // A test that wants the contexts in place before it first touches the instance calls
    // ConfigureManagers alone.
    UserData& Start() {
        ConfigureManagers();
        return UserData::Instance();
    }

    // The first character is dropped because joining a path with "/name" would discard the folder
    // on the left. The name must not be empty, since substr(1) would then throw.
    fs::path PersistentFile(const std::string& name) const { return folders.persistent / name.substr(1); }

    // Saves are written unframed whatever their size; DeserializeFramed accepts that form too.
    template <class T>
    void WriteSave(const std::string& name, const T& record) {
        WriteFileBytes(PersistentFile(name), MessagePackCodec::Serialize(&record));
    }

    template <class T>
    std::shared_ptr<T> ReadSave(const std::string& name) const {
        const auto bytes = ReadFileBytes(PersistentFile(name));
        // Reads both plain and framed files, so it works on saves from WriteSave as well as framed
        // ones. A failed read becomes null, which callers have to check before use.
        auto read = MessagePackCodec::DeserializeFramed<T>(bytes);
        return read.Ok() ? read.Record : nullptr;
    }

    // Runs both dirty checks directly, so a test can look at the files without waiting for
    // whatever normally triggers them. The managers must be configured first.
    void Flush() {
        auto& user = UserData::Instance();
        user.CheckDirtyUserData();
        user.CheckDirtyLocalOnlyData();
    }

    // Members are destroyed in reverse order, so keeping temp first lets the folder outlast the
    // stores and paths built on it.
    TempFolder temp;
    TestAssets assets;
    engine::StorageFolders folders;
    std::shared_ptr<engine::FileStore> files;
    double seconds = 100.0;
    int senderStarts = 0;
    // A list instead of a counter keeps the value and order of the calls, so a test can tell
    // on-then-off from off-then-on.
    std::vector<bool> musicCalls;
    std::vector<bool> effectCalls;
};

}  // namespace Trelix6::test
