/*
 * Drives DataManager end to end: a test writes table files into a temporary folder, points the
 * manager at them through a DataManagerContext, then checks rows, lookups by ID, stage variants
 * and logged messages. The files must be written, altered or deleted before Load, because the
 * checks expect the tables to be there as soon as Load returns. A LogCapture must likewise exist
 * before the call whose messages it should hold. One test swaps the temporary folder for built
 * assets named by an environment variable.
 */
#include <cstdlib>
#include <set>

#include "DataManagerFixture.h"

namespace Trelix6::test {
namespace {

using engine::LogCapture;
using Lang = Net::Orvane::Localization::SystemLanguage;

class DataManagerTest : public SingletonReset {
protected:
    // Only the path of temp is handed over, so the folder object has to exist before assets is
    // built.
    DataManagerTest() : assets(temp.path()) {}

    // Configure comes first so that the Instance call finds the store for this test's folder. The
    // returned reference is the shared instance, not a copy, so later calls such as
    // OnChangeABTestingStageInfo change what other holders of it see.
    DataManager& Load() {
        DataManagerContext context;
        context.Resources = assets.Store();
        DataManager::Configure(context);
        return DataManager::Instance();
    }

    // Must stay declared above assets: members are initialised in declaration order, whatever the
    // initialiser list says, and assets needs temp.path(). Destruction runs the other way, so
    // assets goes before the folder.
    TempFolder temp;
    TestAssets assets;
};

TEST_F(DataManagerTest, LoadsEveryTableWithRowsByPositionAndByID) {
    assets.WriteStandardTables();
    // Checked before Load so that the true value afterwards proves this load set the flag, not
    // something left over from an earlier test.
    EXPECT_FALSE(DataManager::IsAsyncLoadCompleted());
    LogCapture log;
    DataManager& dm = Load();
    EXPECT_TRUE(DataManager::IsAsyncLoadCompleted());
    // GoogleTest evaluates the streamed part only on failure, so front() is not called on an empty
    // list here.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    const auto& blocks = *dm.RawBlockDataCollection();
    ASSERT_EQ(blocks.DataArray->size(), 3u);
    // Position and ID are checked separately: BLK023 is the second row by position, while BLK012
    // is found by ID and must carry DataIndex 2, the third row.
    EXPECT_EQ(*(*blocks.DataArray)[1]->ID, "BLK023");
    ASSERT_NE(blocks.DataDict.find("BLK012"), nullptr);
    EXPECT_EQ((*blocks.DataDict.find("BLK012"))->DataIndex, 2);

    const auto& items = *dm.RawItemDataCollection();
    EXPECT_EQ(items.DataArray->size(), 6u);
    EXPECT_EQ(items.InventoryArray->size(), 4u);
    EXPECT_EQ((*items.DataDict.find("ITM007"))->DataIndex, 5);

    EXPECT_EQ(dm.RawStageDataCollection()->DataArray->size(), 3u);  // variant A until told otherwise
    EXPECT_NE(dm.RawStageDataCollection()->DataDict.find("STA2"), nullptr);
    EXPECT_EQ(dm.RawStageRescueDataCollection()->DataIndicesByLevelInt->size(), 5u);
    EXPECT_EQ(dm.RawInfinityStageDataCollection()->DataRangeTree.Count(), 2);

    // Reward descriptions are decoded only when they are JSON objects.
    const auto& rewards = *dm.RawUnifiedRewardDataCollection()->DataArray;
    ASSERT_NE(rewards[0]->CustomDataHashtable, nullptr);
    EXPECT_EQ((*rewards[0]->CustomDataHashtable)["gold"], 50);
    EXPECT_EQ(rewards[1]->CustomDataHashtable, nullptr);
    EXPECT_EQ(rewards[2]->CustomDataHashtable, nullptr);
    const auto& daily = *dm.RawDailyRewardDataCollection();
    EXPECT_EQ((*daily.DataDict.find("DLY001"))->CustomDataHashtable->at("gold"), 100);

    EXPECT_NE(dm.RawGameSettingDataCollection()->DataSingle, nullptr);
    EXPECT_TRUE(dm.RawLocalizationDataCollection()->LocalizationDataDict.has_value());
}

TEST_F(DataManagerTest, MissingCorruptOrNilTablesAreLoggedAndEmpty) {
    assets.WriteStandardTables();
    std::filesystem::remove(assets.root() / "Data" / "BlockDataCollection.bin");
    // In MessagePack 0x94 opens an array of four and 0xDC an array whose length takes two bytes.
    // Only one of those two bytes follows, so the read fails inside a header.
    assets.WriteBytes("Data/ItemDataCollection", {0x94, 0xDC, 0x00});  // cut short
    // 0xC0 is a complete MessagePack nil. The table can be read but holds no record, which is why
    // its log message differs from that of the truncated one.
    assets.WriteBytes("Data/InfinityStageDataCollection", {0xC0});
    LogCapture log;
    DataManager& dm = Load();

    // A failed table still yields a collection with empty arrays rather than null pointers, so
    // callers can iterate without checking first.
    EXPECT_TRUE(dm.RawBlockDataCollection()->DataArray->empty());
    EXPECT_TRUE(dm.RawItemDataCollection()->DataArray->empty());
    EXPECT_TRUE(dm.RawItemDataCollection()->InventoryArray->empty());
    EXPECT_TRUE(dm.RawInfinityStageDataCollection()->DataArray->empty());
    // With no rows there is nothing to fall back on, so the result is null. A filled table gives a
    // row even for counters outside its ranges, as InfinityRowForATurnCounter shows.
    EXPECT_EQ(dm.GetInfinityStageData(5), nullptr);
    EXPECT_TRUE(log.contains("table RawDataBlockCollection (Data/BlockDataCollection) is missing"));
    EXPECT_TRUE(log.contains("table RawDataItemCollection (Data/ItemDataCollection) cannot be read"));
    EXPECT_TRUE(log.contains("table RawDataInfinityStageCollection (Data/InfinityStageDataCollection) holds nil"));
    // The tables after the broken ones are still there.
    EXPECT_EQ(dm.RawStageRescueDataCollection()->DataArray->size(), 5u);
    EXPECT_EQ(dm.RawDailyRewardDataCollection()->DataArray->size(), 1u);
}

TEST_F(DataManagerTest, RepeatedIDKeepsTheFirstRowAndIsLogged) {
    assets.WriteStandardTables();
    auto blocks = MakeBlocks();
    // The fourth row repeats the ID of the row at index 0. The lookup must still give DataIndex 0,
    // while the array keeps all 4 rows, so only the dictionary drops duplicates.
    blocks.DataArray->push_back(Row<BlockData>(3, "BLK001"));
    assets.WriteTable("Data/BlockDataCollection", blocks);
    LogCapture log;
    DataManager& dm = Load();
    EXPECT_EQ((*dm.RawBlockDataCollection()->DataDict.find("BLK001"))->DataIndex, 0);
    EXPECT_EQ(dm.RawBlockDataCollection()->DataArray->size(), 4u);
    EXPECT_TRUE(log.contains("has the ID \"BLK001\" more than once"));
}

TEST_F(DataManagerTest, ManifestNamesTheAssetsAndTheirResourceLists) {
    assets.WriteStandardTables();
    // The row counts 4 and 1 differ from the 3 rows of the usual stage table, so reading the wrong
    // asset would show in the size.
    assets.WriteTable("Other/StagesA", MakeStages("XA", 4));
    assets.WriteTable("Other/StagesB", MakeStages("XB", 1));
    // The order of the stage list matters: entry 0 serves variant A and entry 1 variant B. Key and
    // value lists are paired by position, so brick_b, second in ViewKeys, gets Bricks/B, second in
    // ViewValues.
    assets.WriteManifest({{"RawDataStageCollection", {"Other/StagesA", "Other/StagesB"}},
                          {"RawDataBlockCollection",
                           {{"Bytes", "Data/BlockDataCollection"},
                            {"ViewKeys", {"brick_a", "brick_b"}},
                            {"ViewValues", {"Bricks/A", "Bricks/B"}},
                            {"PreviewKeys", {"prev_a"}},
                            {"PreviewValues", {"Previews/A"}}}}});
    DataManager& dm = Load();
    EXPECT_EQ(dm.RawStageDataCollection()->DataArray->size(), 4u);
    dm.OnChangeABTestingStageInfo(1);
    EXPECT_EQ(*(*dm.RawStageDataCollection()->DataArray)[0]->ID, "XB0");
    EXPECT_EQ(*dm.RawDataBlockCollection().ViewDict.find("brick_b"), "Bricks/B");
    EXPECT_EQ(*dm.RawDataBlockCollection().PreviewDict.find("prev_a"), "Previews/A");
    // Assets the manifest leaves out are read under their usual names.
    EXPECT_EQ(dm.RawItemDataCollection()->DataArray->size(), 6u);
}

TEST_F(DataManagerTest, WithoutManifestTheUsualNamesServeAndTheLackIsLogged) {
    assets.WriteStandardTables();
    std::filesystem::remove(assets.root() / "Data" / "manifest.json");
    LogCapture log;
    DataManager& dm = Load();
    EXPECT_TRUE(log.contains("no data manifest \"Data/manifest\""));
    // The fallback must supply both stage variants, with B at index 1, or switching variants would
    // have no second table to use.
    EXPECT_EQ(dm.RawDataStageCollection().size(), 2u);
    EXPECT_EQ(dm.RawDataStageCollection()[1].ResourcePath, "Data/StageDataCollection_B");
}

TEST_F(DataManagerTest, StageVariantSelection) {
    assets.WriteStandardTables();
    DataManager& dm = Load();
    struct Case {
        int index;
        int variant;
        const char* firstID;
    };
    // The order is deliberate in effect: 1 leaves the default variant and 0 has to bring it back.
    // Then 7 and -1, beyond either end of the known indices, must both land on variant 0.
    for (const Case& c : {Case{1, 1, "STB0"}, Case{0, 0, "STA0"}, Case{7, 0, "STA0"}, Case{-1, 0, "STA0"}}) {
        // A fresh capture for each case keeps a warning from one index from being counted for the
        // next.
        LogCapture log;
        dm.OnChangeABTestingStageInfo(c.index);
        EXPECT_EQ(dm.CurrentStageVariant(), c.variant) << c.index;
        EXPECT_EQ(*(*dm.RawStageDataCollection()->DataArray)[0]->ID, c.firstID) << c.index;
        EXPECT_NE(dm.RawStageDataCollection()->DataDict.find(c.firstID), nullptr);
        // Compares two booleans, so it fails both when the warning is absent for 7 or -1 and when
        // it appears for 0 or 1.
        EXPECT_EQ(log.contains("is unknown; using variant A"), c.index != 0 && c.index != 1);
    }
}

TEST_F(DataManagerTest, RowsKeptFromTheOldStageTableStayTheOldRows) {
    assets.WriteStandardTables();
    DataManager& dm = Load();
    // Plain auto copies the array element. A reference would point into the old table's array
    // instead of holding on to the row itself.
    const auto kept = (*dm.RawStageDataCollection()->DataArray)[0];
    dm.OnChangeABTestingStageInfo(1);
    EXPECT_EQ(*kept->ID, "STA0");
    EXPECT_NE((*dm.RawStageDataCollection()->DataArray)[0], kept);
}

TEST_F(DataManagerTest, NormalizedColorBands) {
    struct Case {
        int cur, max, band;
    };
    // The cases sit on both sides of each band change: 2 of 10 is still band 0 and 3 of 10 is band
    // 1, 8 of 10 is band 3 and 9 of 10 is band 4. A maximum of zero counts as full, and a negative
    // count takes the lowest band.
    const Case cases[] = {{0, 0, 4}, {7, 7, 4}, {0, 10, 0}, {1, 10, 0}, {2, 10, 0}, {3, 10, 1}, {4, 10, 1},
                          {5, 10, 2}, {6, 10, 2}, {7, 10, 3}, {8, 10, 3}, {9, 10, 4}, {-3, 10, 0}};
    for (const Case& c : cases) {
        engine::Color colour;
        DataManager::GetNormalizedColor(c.cur, c.max, colour);
        EXPECT_EQ(colour, DataManager::kBlockColorGroup[static_cast<std::size_t>(c.band)]) << c.cur << "/" << c.max;
    }
    // The loop compares results with the colour table itself, so it would not notice a changed
    // entry. This pins the actual values of one.
    EXPECT_EQ(DataManager::kBlockColorGroup[2], (engine::Color{0.8207f, 1.0f, 0.4f, 1.0f}));
}

TEST_F(DataManagerTest, InfinityRowForATurnCounter) {
    assets.WriteStandardTables();
    // Ranges 1-30, 41-60 (a gap at counters 30 to 39), and 55-70 overlapping the second.
    assets.WriteTable("Data/InfinityStageDataCollection", MakeInfinity({{1, 30}, {41, 60}, {55, 70}}));
    DataManager& dm = Load();
    struct Case {
        int turn;
        int row;
    };
    // The counter starts at 0 while the ranges start at 1, so counter n is looked up as n + 1: 29
    // becomes 30, the last value of the first range, and 30 becomes 31, in the gap. Counter 59
    // becomes 60, which lies in both 41-60 and 55-70, and row 1 wins. Counter 60 becomes 61, which
    // only row 2 covers.
    const Case cases[] = {
        {0, 0},  {29, 0},  // inside the first range
        {30, 0}, {39, 0},  // the gap: the last row starting at or below
        {40, 1}, {59, 1},  // overlap: the first row of the table wins
        {60, 2}, {69, 2},  {500, 2},  // past every range: the last row
        {-4, 0},  // below every range: the first row
    };
    for (const Case& c : cases) {
        const auto row = dm.GetInfinityStageData(c.turn);
        ASSERT_NE(row, nullptr) << c.turn;
        EXPECT_EQ(row->DataIndex, c.row) << c.turn;
    }
}

TEST_F(DataManagerTest, FontTableCoversTheSeventeenLanguagesOnce) {
    std::set<Lang> seen;
    int count = 0;
    for (const auto& row : DataManager::TheBuildLocalizationFontInfo) {
        EXPECT_EQ(row.ResourceMaterialPathNameOnly, row.ResourceOutputFontAssetPath);
        for (Lang l : row.Languages) {
            seen.insert(l);
            ++count;
        }
    }
    // The two checks work together: count adds up every entry and the set drops repeats, so 17 in
    // both means no language is listed under two fonts.
    EXPECT_EQ(count, 17);
    EXPECT_EQ(seen.size(), 17u);
    EXPECT_EQ(seen.count(Lang::German), 0u);  // German texts live under Dutch's value
    EXPECT_EQ(DataManager::TheBuildLocalizationFontInfo[0].Languages[0], Lang::Dutch);
    EXPECT_EQ(DataManager::TheBuildLocalizationFontInfo[0].ResourceOutputFontAssetPath,
              "Fonts & Materials/NotoSans-Medium");
}

TEST_F(DataManagerTest, FontLoaderRunsOnceAfterTheTables) {
    assets.WriteStandardTables();
    int runs = 0;
    std::size_t blocksSeen = 0;
    DataManagerContext context;
    context.Resources = assets.Store();
    // The lambda captures locals by reference, so it is valid only while this test runs. Seeing 3
    // blocks inside it proves that the tables were filled before the font loader was called.
    context.InitFonts = [&](DataManager& dm) {
        ++runs;
        blocksSeen = dm.RawBlockDataCollection()->DataArray->size();
        auto entry = std::make_shared<LanguageFontMaterials>();
        entry->Language = Lang::Korean;
        dm.LanguageFontMaterialsDict.add(Lang::Korean, entry);
    };
    DataManager::Configure(context);
    DataManager::Instance();
    // The repeated call is the point of the test: it must return the existing manager without
    // running InitFonts again.
    DataManager::Instance();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(blocksSeen, 3u);
    EXPECT_NE(DataManager::Instance().LanguageFontMaterialsDict.find(Lang::Korean), nullptr);
}

// The real content, when the build has produced it.
TEST_F(DataManagerTest, RealAssetsLoadWithoutErrors) {
    const char* root = std::getenv("TRELIX_ASSETS");
    // The null test must come first, since a path cannot be built from a null pointer. The
    // manifest serves as the sign that a build has filled the folder.
    if (!root || !std::filesystem::exists(std::filesystem::path(root) / "Data" / "manifest.json"))
        GTEST_SKIP() << "no built assets (TRELIX_ASSETS)";
    LogCapture log;
    DataManagerContext context;
    // Load is not used here because it would point the manager at the temporary folder.
    context.Resources = std::make_shared<engine::ResourceStore>(root);
    DataManager::Configure(context);
    DataManager& dm = DataManager::Instance();
    EXPECT_FALSE(dm.RawBlockDataCollection()->DataArray->empty());
    EXPECT_FALSE(dm.RawItemDataCollection()->InventoryArray->empty());
    EXPECT_FALSE(dm.RawStageRescueDataCollection()->DataArray->empty());
    EXPECT_FALSE(dm.RawLocalizationDataCollection()->LocalizationDataDict->empty());
    int maps = 0;
    for (int variant : {0, 1}) {
        dm.OnChangeABTestingStageInfo(variant);
        // Without this an empty variant would skip the loop below and pass unnoticed.
        ASSERT_FALSE(dm.RawStageDataCollection()->DataArray->empty());
        for (const auto& stage : *dm.RawStageDataCollection()->DataArray) {
            EXPECT_NE(dm.LoadNormalStageMap(*stage), nullptr) << *stage->ID;
            ++maps;
        }
    }
    for (const auto& row : *dm.RawStageRescueDataCollection()->DataArray) {
        EXPECT_NE(dm.LoadRescueStageMap(*row), nullptr) << *row->ID;
        ++maps;
    }
    for (const auto& row : *dm.RawInfinityStageDataCollection()->DataArray) {
        EXPECT_NE(dm.LoadInfinityStageMap(*row), nullptr) << *row->ID;
        ++maps;
    }
    EXPECT_GT(maps, 0);
    // Checked last, with the capture still alive, so that errors logged while loading maps count
    // as well as those from the tables.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
}  // namespace Trelix6::test
