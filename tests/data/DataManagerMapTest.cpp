/*
 * Exercises map loading in DataManager: choosing the resource name for a stage, decoding the file,
 * refusing bricks that do not fit the board and recolouring rescue maps. The tests write maps
 * beside the standard tables, call Load to configure the manager, then compare the returned map or
 * null with the captured log. Load has to come before Stage, which goes through the manager
 * instance. A LogCapture must exist before the load whose messages it is to hold.
 */
#include "DataManagerFixture.h"

namespace Trelix6::test {
namespace {

using engine::LogCapture;

class DataManagerMapTest : public SingletonReset {
protected:
    DataManagerMapTest() : assets(temp.path()) { assets.WriteStandardTables(); }

    DataManager& Load() {
        DataManagerContext context;
        context.Resources = assets.Store();
        DataManager::Configure(context);
        return DataManager::Instance();
    }

    // Variant A has three rows and variant B two, so indices 0 and 1 exist in both tables and 2
    // exists in A alone. There is no bounds check.
    const StageData& Stage(int index) {
        return *(*DataManager::Instance().RawStageDataCollection()->DataArray)[static_cast<std::size_t>(index)];
    }

    TempFolder temp;
    TestAssets assets;
};

TEST_F(DataManagerMapTest, ReadsAFramedNormalMapCellForCell) {
    assets.WriteMap("MapData/stage0", MakeMap("STA0", 20, {Cell("BLK001", 3, 0, 7), Cell("BLK023", 4, 2, 9)}));
    DataManager& dm = Load();
    const auto map = dm.LoadNormalStageMap(Stage(0));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(*map->StageID, "STA0");
    ASSERT_EQ(map->TheBlockDatas->Length2(), 20);
    ASSERT_NE((*map->TheBlockDatas)(3, 0), nullptr);
    EXPECT_EQ((*map->TheBlockDatas)(3, 0)->HealthPoint, 7);
    EXPECT_EQ((*map->TheBlockDatas)(4, 2)->DataID, "BLK023");
    // The 2 x 3 brick at (4, 2) covers columns 4 to 5 and rows 2 to 4, yet it is stored at its own
    // slot only. A covered slot such as (5, 3) stays null.
    EXPECT_EQ((*map->TheBlockDatas)(5, 3), nullptr);
}

TEST_F(DataManagerMapTest, VariantBFallsBackToVariantAMapsThatItLacks) {
    assets.WriteMap("MapData/stage0", MakeMap("A0", 13, {Cell("BLK001", 0, 0)}));
    assets.WriteMap("MapData/stage1", MakeMap("A1", 13, {Cell("BLK001", 0, 0)}));
    // Variant B gets stage0 but not stage1, so one row finds its own map and the other has to fall
    // back. The differing StageIDs show which file was read.
    assets.WriteMap("MapData_B/stage0", MakeMap("B0", 13, {Cell("BLK001", 0, 0)}));
    DataManager& dm = Load();
    EXPECT_EQ(dm.NormalStageMapResource(Stage(0)), "MapData/stage0");  // variant A reads A
    dm.OnChangeABTestingStageInfo(1);
    EXPECT_EQ(dm.NormalStageMapResource(Stage(0)), "MapData_B/stage0");
    EXPECT_EQ(dm.NormalStageMapResource(Stage(1)), "MapData/stage1");
    LogCapture log;
    EXPECT_EQ(*dm.LoadNormalStageMap(Stage(0))->StageID, "B0");
    EXPECT_EQ(*dm.LoadNormalStageMap(Stage(1))->StageID, "A1");
    // Falling back is a normal outcome and must not log an error, so the capture spans both loads.
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(DataManagerMapTest, RescueMapsComeBackInTheRescueColour) {
    assets.WriteMap("RescueMapData/rescue0", MakeMap("R0", 13, {Cell("BLK001", 1, 1), Cell("BLK001", 2, 5)}));
    DataManager& dm = Load();
    const auto& row = *(*dm.RawStageRescueDataCollection()->DataArray)[0];
    EXPECT_EQ(DataManager::RescueStageMapResource(row), "RescueMapData/rescue0");
    const auto map = dm.LoadRescueStageMap(row);
    ASSERT_NE(map, nullptr);
    for (const auto& cell : map->TheBlockDatas->Cells()) {
        // The grid has 11 * 13 = 143 slots and two are filled. Both cells were written with
        // BKC003, so BKC001 must come from the load.
        if (!cell) continue;
        EXPECT_EQ(cell->BlockColorID, "BKC001");
    }
}

TEST_F(DataManagerMapTest, MapsThatDoNotFitTheBoardAreRefused) {
    struct Case {
        const char* name;
        GameModeType mode;
        StageMapData map;
        const char* reason;
    };
    StageMapData noGrid;
    noGrid.StageID = "none";
    // The 2 x 3 brick at column 10 would need column 11, and the last column is 10. At row 11 it
    // would need rows 11 to 13, and the last row is 12. The last two cases show that Infinity maps
    // also check columns and refuse a brick three rows high. Cells naming a place off the grid are
    // stored in a spare slot by MakeMap, so the refusal depends on the position they name.
    const Case cases[] = {
        {"column 11", GameModeType::Normal, MakeMap("m", 13, {Cell("BLK001", 11, 0)}), "outside the 11 x 13 grid"},
        {"negative column", GameModeType::Rescue, MakeMap("m", 13, {Cell("BLK001", -1, 2)}), "outside"},
        {"row past the map", GameModeType::Normal, MakeMap("m", 13, {Cell("BLK001", 0, 13)}), "outside"},
        {"wide brick at the right edge", GameModeType::Normal, MakeMap("m", 13, {Cell("BLK023", 10, 0)}),
         "2 x 3 brick at column 10, row 0 that does not fit"},
        {"tall brick at the top row", GameModeType::Normal, MakeMap("m", 13, {Cell("BLK023", 2, 11)}), "does not fit"},
        {"twelve columns", GameModeType::Normal, MakeMap("m", 13, {}, 12), "has 12 columns"},
        {"no grid", GameModeType::Normal, noGrid, "no cell grid"},
        {"Infinity column", GameModeType::Infinity, MakeMap("m", 4, {Cell("BLK001", 12, 0)}), "outside"},
        {"Infinity brick three rows high", GameModeType::Infinity, MakeMap("m", 4, {Cell("BLK023", 0, 0)}),
         "does not fit"},
    };
    DataManager& dm = Load();
    for (const Case& c : cases) {
        // One name is reused for the whole table, so each load has to see the bytes just written
        // and not an earlier map.
        assets.WriteMap("MapData/bad", c.map);
        // A fresh capture per case keeps a reason logged by an earlier case from satisfying the
        // checks below.
        LogCapture log;
        EXPECT_EQ(dm.LoadStageMap("MapData/bad", c.mode), nullptr) << c.name;
        EXPECT_TRUE(log.contains("StageMap MapData/bad: refused: ")) << c.name;
        EXPECT_TRUE(log.contains(c.reason)) << c.name << ": " << (log.errors().empty() ? "" : log.errors().back());
    }
}

TEST_F(DataManagerMapTest, BricksThatFitAreKept) {
    DataManager& dm = Load();
    struct Case {
        const char* name;
        GameModeType mode;
        StageMapData map;
    };
    // At (9, 10) the 2 x 3 brick ends exactly at column 10 and row 12. BLK999 is not in the brick
    // table, so it fits even in the corner slot. The Infinity cases name row 40, or reach past row
    // 1, on a two-row map and are still accepted, unlike the same positions on a Normal map.
    const Case cases[] = {
        {"2 x 3 brick up to the last column and row", GameModeType::Normal,
         MakeMap("m", 13, {Cell("BLK023", 9, 10), Cell("BLK001", 0, 0)})},
        {"unknown brick kinds count as one cell", GameModeType::Normal, MakeMap("m", 13, {Cell("BLK999", 10, 12)})},
        {"Infinity rows ignore the stored row", GameModeType::Infinity, MakeMap("m", 2, {Cell("BLK001", 10, 40)})},
        {"Infinity two-row brick at the entry row", GameModeType::Infinity, MakeMap("m", 2, {Cell("BLK012", 3, 1)})},
    };
    for (const Case& c : cases) {
        assets.WriteMap("MapData/good", c.map);
        EXPECT_NE(dm.LoadStageMap("MapData/good", c.mode), nullptr) << c.name;
    }
}

TEST_F(DataManagerMapTest, MissingOrUnreadableMapsAreNull) {
    // The header promises 32 bytes of payload, of which six follow: the integer giving a plain
    // length of 4096 and a single byte of the block. Decoding has to fail here without reading
    // past the end.
    assets.WriteBytes("MapData/broken", {0xC9, 0x00, 0x00, 0x00, 0x20, 0x63, 0xD2, 0x00, 0x00, 0x10, 0x00, 0x01});
    // A lone nil is valid input that decodes to no record, so it gets its own message and not the
    // unreadable one.
    assets.WriteBytes("MapData/nil", {0xC0});
    DataManager& dm = Load();
    LogCapture log;
    EXPECT_EQ(dm.LoadStageMap("MapData/absent", GameModeType::Normal), nullptr);
    EXPECT_TRUE(log.contains("StageMap MapData/absent: no such map"));
    EXPECT_EQ(dm.LoadStageMap("MapData/broken", GameModeType::Normal), nullptr);
    EXPECT_TRUE(log.contains("StageMap MapData/broken: cannot be read"));
    EXPECT_EQ(dm.LoadStageMap("MapData/nil", GameModeType::Normal), nullptr);
    EXPECT_TRUE(log.contains("StageMap MapData/nil: holds no map"));
}

TEST_F(DataManagerMapTest, AsynchronousLoadsCompleteInTheResourcePump) {
    assets.WriteMap("InfinityMapData/inf0", MakeMap("I0", 3, {Cell("BLK001", 5, 0)}));
    DataManager& dm = Load();
    const auto& rows = *dm.RawInfinityStageDataCollection()->DataArray;
    std::vector<std::shared_ptr<StageMapData>> loaded;
    int calls = 0;
    // The callbacks capture local variables by reference. That holds because they run inside
    // pump(), before this test returns.
    for (const auto& row : rows)
        dm.LoadStageMapAsync(DataManager::InfinityStageMapResource(*row), GameModeType::Infinity,
                             [&](std::shared_ptr<StageMapData> map) {
                                 ++calls;
                                 loaded.push_back(std::move(map));
                             });
    // No callback may run from within the request itself, so callers can finish their own setup
    // first.
    EXPECT_EQ(calls, 0);
    // Waiting completes the file reads; the callbacks still need the pump() below, which is why
    // the capture starts between the two.
    dm.Resources()->waitForReads();
    LogCapture log;
    dm.Resources()->pump();
    // The assertion protects the indexing that follows. A missing map still calls back, with null,
    // and the results are expected in request order.
    ASSERT_EQ(calls, 2);
    ASSERT_NE(loaded[0], nullptr);
    EXPECT_EQ(*loaded[0]->StageID, "I0");
    EXPECT_EQ(loaded[1], nullptr);  // "inf1" was never built
    EXPECT_TRUE(log.contains("StageMap InfinityMapData/inf1: no such map"));
}

}  // namespace
}  // namespace Trelix6::test
