/*
 * Starts stages and rescue levels through the game's web entry points, with a loopback server in
 * the editor's place. A test sets the reply, calls WebStartStage or WebStartRescue, and steps
 * frames so that the client is polled and the load can end. It then checks the request sent, the
 * resulting map, the screens and the input-block count, which must return to zero on success and
 * failure alike. The last two tests cover a game without a loader and the building of request
 * paths.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devtools/editor/EditorRecordJson.h"
#include "devtools/editor/EditorRequest.h"
#include "devtools/editor/WebStageLoader.h"
#include "devtools/LoopbackEditorServer.h"
#include "engine/net/HttpClient.h"
#include "play/ControllerTestFixture.h"

namespace {

using namespace controllertest;
using devtoolstest::LoopbackEditorServer;
using nlohmann::json;

// One cell of an editor grid: column, row, brick kind, hit points, anchor.
struct Drawn {
    int column, row;
    std::string id;
    int hp = 3;
    int anchor = 0;
};

// A reply of `rows` rows (eleven items each, or `items` when given) with the drawn cells.
std::string Reply(const std::string& stageID, std::vector<Drawn> cells, int rows = 13, int items = -1) {
    json list = json::array();
    // `items` exists to make grids that do not fill whole rows: 13 rows give 143 cells, while 12
    // gives one row and a single cell over.
    const int n = items >= 0 ? items : rows * 11;
    for (int i = 0; i < n; ++i)
        list.push_back({{"DataID", ""}, {"DataObjectIndex", i}, {"HealthPoint", 0}, {"BigAnchor", 0}, {"ColorID", ""}});
    for (const Drawn& d : cells) {
        // The cell must lie inside the list made above. Indexing a JSON array past its end makes
        // it longer, which would silently change the item count under test.
        json& item = list[static_cast<std::size_t>(d.row * 11 + d.column)];
        item["DataID"] = d.id;
        item["HealthPoint"] = d.hp;
        item["BigAnchor"] = d.anchor;
        // Every drawn cell is sent with this colour, so a rescue cell that ends up as "BKC001"
        // shows that the loader replaced it.
        item["ColorID"] = "BKC003";
    }
    return json{{"error", false},
                {"TheEditorDataProtocol",
                 {{"TheStageInfoData", {{"DataID", stageID}, {"TheGridItemDataCollection", {{"TheGridItemDatas", list}}}}}}},
                {"textValue", ""}}
        .dump();
}

class WebStageLoaderTest : public ControllerTest {
public:
    void SetUp() override {
        ControllerTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked again before
        // the session is used.
        if (IsSkipped()) return;
        // The request settings belong to EditorRequest and not to this fixture, so they outlive a
        // test unless TearDown resets them.
        EditorRequest::SetServerURL(server.URL());
        // As in headless runs of the game: the client is polled once a frame and settles there.
        http = std::make_shared<engine::HttpClient>(engine::HttpClient::Mode::Settled);
        EditorRequest::SetHttpClient(http);
        // The hook holds its own shared pointer, so the client lives as long as the engine can
        // still call it.
        session->Engine().addHook(engine::Engine::Phase::Routines, [h = http] { h->poll(); });
        capture = std::make_unique<engine::LogCapture>();
        // This call gives the game its loader. Without it the web starts only log an error, as
        // WebStartWithoutLoadsTest shows.
        WebStageLoader::Of(gm());
    }
    void TearDown() override {
        EditorRequest::ResetSettings();
        capture.reset();
        ControllerTest::TearDown();
    }

    WebStageLoader& loader() { return WebStageLoader::Of(gm()); }
    // Runs frames until the load has ended (and the stage, when one started, has appeared).
    // A settled client answers at the next frame's poll, and the load ends in the frame after;
    // a few more let the stage appear.
    void Settle() {
        // Two frames are enough even when the server delays its answer, because the settled client
        // waits for the request inside its poll.
        Step(2);
        EXPECT_FALSE(loader().IsLoading());
        Step(2);
    }
    // Needs a loaded map. The result is null for an empty cell, and the map keeps ownership of the
    // block.
    const StageMapBlockData* Cell(int column, int row) {
        return (*gm().LastStageMapData()->TheBlockDatas)(column, row).get();
    }
    // Picks bricks by their properties, so the tests need not name IDs from the table. An empty
    // result means that no row fits, which callers check first.
    std::string FirstBrickWhere(const std::function<bool(const BlockData&)>& pick) {
        for (const auto& row : *DataManager::Instance().RawBlockDataCollection()->DataArray)
            if (row && pick(*row)) return row->ID.value_or("");
        return {};
    }

    LoopbackEditorServer server;
    std::shared_ptr<engine::HttpClient> http;
    std::unique_ptr<engine::LogCapture> capture;
    std::vector<std::string> errors() const { return capture->errors(); }
};

TEST_F(WebStageLoaderTest, StageElevenAsksForItsPathWithTheJsonBodyAndStarts) {
    // Index 11 is stage number 12 in the path, and the reply's "stage0012" leads back to index 11.
    server.Answer(Reply("stage0012", {{5, 0, "BLK001", 4}}));
    gm().WebStartStage(11);
    EXPECT_EQ(services().PreventCount, 1) << "input is blocked while the request runs";
    Settle();

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Method, "POST");
    EXPECT_EQ(seen[0].Path, "/tx6/load/tx6/normal/0012");
    EXPECT_EQ(seen[0].ContentType, "Application/json");
    const json body = json::parse(seen[0].Body);
    EXPECT_EQ(body, json::parse(R"({"TheStageInfoData": {"DataID": ""}})"));
    EXPECT_NE(seen[0].Body.find("\n    "), std::string::npos) << "the body is indented: " << seen[0].Body;

    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(gm().StageIndex(), 11);
    EXPECT_EQ(world().LastGameModeType(), GameModeType::Normal);
    ASSERT_TRUE(gm().LastStageMapData());
    EXPECT_EQ(gm().LastStageMapData()->StageID, "stage0012");
    ASSERT_NE(Cell(5, 0), nullptr);
    EXPECT_EQ(Cell(5, 0)->HealthPoint, 4);
    EXPECT_EQ(Cell(5, 0)->BlockColorID, "BKC003");
    // The bricks come from the reply, but the ball count still comes from the game's own row for
    // stage 11.
    EXPECT_EQ(screens().BallCountText, "x" + std::to_string(stageRow(11).BallCount));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(WebStageLoaderTest, TheReplysStageIdSetsTheIndexUnlessItIsOutsideTheTable) {
    struct Case {
        const char* id;
        std::int32_t expected;
    };
    // The requested index 11 stays when the reply's index is unusable: 9998 is past the table,
    // "stage0000" gives -1, and 99999999999 does not fit 32 bits. "nodigits" reads as index 0,
    // which is in the table and therefore replaces 11.
    for (const Case c : {Case{"stage0007", 6}, Case{"stage9999", 11}, Case{"stage0000", 11}, Case{"nodigits", 0},
                         Case{"stage99999999999", 11}}) {
        server.Answer(Reply(c.id, {{0, 0, "BLK001"}}));
        gm().WebStartStage(11);
        Settle();
        EXPECT_EQ(gm().StageIndex(), c.expected) << c.id;
        // Ends the started stage so that the next case begins without a running world.
        world().TerminateWorld();
    }
}

TEST_F(WebStageLoaderTest, ABigBrickStandsOnlyAtItsAnchorAndItemsGetOneHitPoint) {
    const std::string big = FirstBrickWhere([](const BlockData& b) { return b.BigTypeInt == 21; });
    const std::string item = FirstBrickWhere([](const BlockData& b) { return b.ItemTypeInt != 0 && b.BigTypeInt == 11; });
    ASSERT_FALSE(big.empty());
    ASSERT_FALSE(item.empty());
    // Four cells for four rules: the anchor of a wide brick, the cell it covers, an item sent with
    // 5 hit points, and an ID that the brick table does not have.
    server.Answer(Reply("stage0001", {{3, 2, big, 6, 1}, {4, 2, big, 6, 0}, {7, 4, item, 5}, {0, 1, "BLKnone", 3}}));
    gm().WebStartStage(0);
    Settle();
    ASSERT_EQ(screens().HudOpenCount, 1);
    ASSERT_NE(Cell(3, 2), nullptr);
    EXPECT_TRUE(Cell(3, 2)->BigAnchor);
    EXPECT_EQ(Cell(3, 2)->DataObjectIndex, 2 * 11 + 3);
    EXPECT_EQ(Cell(4, 2), nullptr) << "the big brick's second cell stays empty";
    ASSERT_NE(Cell(7, 4), nullptr);
    EXPECT_EQ(Cell(7, 4)->HealthPoint, 1);
    EXPECT_EQ(Cell(0, 1), nullptr) << "an unknown brick kind leaves its cell empty";
}

TEST_F(WebStageLoaderTest, FailedLoadsStartNothingAndGiveTheInputBack) {
    struct Case {
        const char* name;
        std::string text;
        int status;
        std::chrono::milliseconds delay;
    };
    // Well below the 1200 ms delay of the time-out case, while the other cases answer without
    // delay.
    EditorRequest::SetTimeoutSeconds(0.3f);
    // The 404 and time-out cases carry a body that would load normally, so only the status or the
    // delay can make them fail. "no items" has a grid record with an empty list, unlike "no
    // stage", which has no stage record at all.
    const std::vector<Case> cases{
        {"twelve items", Reply("stage0001", {{0, 0, "BLK001"}}, 1, 12), 200, {}},
        {"no items", Reply("stage0001", {}, 0), 200, {}},
        {"not json", "not json", 200, {}},
        {"no stage", R"({"error": false})", 200, {}},
        {"wrong type", R"({"error": "yes"})", 200, {}},
        {"404", Reply("stage0001", {{0, 0, "BLK001"}}), 404, {}},
        {"time-out", Reply("stage0001", {{0, 0, "BLK001"}}), 200, std::chrono::milliseconds(1200)},
    };
    for (const Case& c : cases) {
        server.Answer(c.text, c.status, c.delay);
        capture->clear();
        // The call list grows over all the cases, so the count is taken before each load, and a
        // failure must add exactly one return to the menu.
        const int menus = static_cast<int>(std::count(screens().Calls.begin(), screens().Calls.end(), "ReturnToMainMenu"));
        gm().WebStartStage(0);
        Settle();
        EXPECT_EQ(screens().HudOpenCount, 0) << c.name;
        EXPECT_FALSE(gm().LastStageMapData()) << c.name;
        EXPECT_EQ(services().PreventCount, 0) << c.name;
        // The block must be given back once and not twice; a second release would be counted here.
        EXPECT_EQ(services().UnbalancedUnblocks, 0) << c.name;
        EXPECT_FALSE(errors().empty()) << c.name;
        EXPECT_EQ(std::count(screens().Calls.begin(), screens().Calls.end(), "ReturnToMainMenu"), menus + 1) << c.name;
    }
}

TEST_F(WebStageLoaderTest, ANewerLoadStopsTheRunningOneAndItsInputBlockGoesBack) {
    server.Answer(Reply("stage0003", {{0, 0, "BLK001"}}), 200, std::chrono::milliseconds(300));
    gm().WebStartStage(2);
    EXPECT_EQ(services().PreventCount, 1);
    gm().WebStartStage(2);
    // The count would be 2 if the stopped load kept its block, and 0 if its late clean-up released
    // the block of the newer one.
    EXPECT_EQ(services().PreventCount, 1) << "the stopped load gave its block back";
    Settle();
    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_EQ(screens().HudOpenCount, 1) << "only the newer load starts";
}

TEST_F(WebStageLoaderTest, RequestsOutsideTheTablesOrWithoutAServerStartNothing) {
    gm().WebStartStage(-1);
    // The table size is the first index past the last stage. Together with -1, rescue level 99 and
    // the missing rescue row 77, this makes four refused starts with one error each, all logged
    // before a frame has run.
    gm().WebStartStage(static_cast<std::int32_t>(DataManager::Instance().RawStageDataCollection()->DataArray->size()));
    personal().LastOpenRescueLevelIndex = 99;
    gm().WebStartRescue();
    personal().LastOpenRescueLevelIndex = 0;
    (*personal().RescueLevelIndices)[0] = 77;
    gm().WebStartRescue();
    EXPECT_EQ(errors().size(), 4u);
    EditorRequest::SetServerURL("");
    // Clears the four earlier errors, so the next count covers only the start without a server
    // address.
    capture->clear();
    gm().WebStartStage(0);
    EXPECT_EQ(errors().size(), 1u) << "no server: one error";
    Settle();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(services().PreventCount, 0);
    EXPECT_EQ(screens().HudOpenCount, 0);
}

TEST_F(WebStageLoaderTest, TheRescuePathCarriesTheRowsMapFileNameAndBricksTakeTheRescueColour) {
    personal().LastOpenRescueLevelIndex = 0;
    auto& ladder = *personal().RescueLevelIndices;
    if (ladder.empty()) ladder.push_back(0);
    // The ladder maps a rescue level to an entry in that level's list of rows. Level 0 is set to
    // entry 1, so the expected row is the second one listed for level 0, and its map file name
    // must appear in the path.
    ladder[0] = 1;
    const auto& table = *DataManager::Instance().RawStageRescueDataCollection();
    const std::int32_t row = (*(*table.DataIndicesByLevelInt)[0])[1];
    const StageRescueData& data = *(*table.DataArray)[static_cast<std::size_t>(row)];
    // A rescue level needs its jail picture, both switches and a clear brick.
    server.Answer(Reply("rescue", {{0, 0, "BLK051"}, {2, 0, "BLK052"}, {4, 0, "BLK053"}, {6, 1, "BLK055", 1, 1},
                                   {9, 5, "BLK001"}}));
    gm().WebStartRescue();
    Settle();
    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Path, "/tx6/load/rescue/normal/" + data.MapFilePath.value_or(""));
    EXPECT_EQ(screens().HudOpenCount, 1);
    EXPECT_EQ(world().LastGameModeType(), GameModeType::Rescue);
    EXPECT_EQ(gm().StageIndex(), 0) << "the reply's ID names the index; one without digits names 0";
    ASSERT_NE(Cell(9, 5), nullptr);
    // The reply sent "BKC003" for this cell; a rescue start replaces it.
    EXPECT_EQ(Cell(9, 5)->BlockColorID, "BKC001");
    EXPECT_EQ(services().PreventCount, 0);
}

using WebStartWithoutLoadsTest = ControllerTest;

TEST_F(WebStartWithoutLoadsTest, WebStartsLogAnErrorAndStartNothing) {
    engine::LogCapture capture;
    // This fixture is the plain ControllerTest, so no loader was attached. Each call logs one
    // error and leaves the input unblocked.
    gm().WebStartStage(0);
    gm().WebStartRescue();
    Step(3);
    EXPECT_EQ(capture.errors().size(), 2u);
    EXPECT_EQ(screens().HudOpenCount, 0);
    EXPECT_EQ(services().PreventCount, 0);
}

TEST(WebStageLoaderPaths, PathsAreNumberedFromOneAndMapNamesArePercentEncoded) {
    // The number is the index plus one, padded to at least four digits: 0 gives 0001, and 12344
    // gives 12345 uncut. The "/tx6" seen in the requests above is not part of these paths.
    EXPECT_EQ(WebStageLoader::NormalStagePath(0), "/load/tx6/normal/0001");
    EXPECT_EQ(WebStageLoader::NormalStagePath(11), "/load/tx6/normal/0012");
    EXPECT_EQ(WebStageLoader::NormalStagePath(12344), "/load/tx6/normal/12345");
    EXPECT_EQ(WebStageLoader::RescuePath("rescue01_2"), "/load/rescue/normal/rescue01_2");
    // Dots and "~" stay as they are, but each slash becomes %2F, so a map name remains one path
    // segment. Encoding works on UTF-8 bytes, which is why "é" turns into the two codes %C3%A9.
    EXPECT_EQ(WebStageLoader::RescuePath("a b/../c?d#é~"), "/load/rescue/normal/a%20b%2F..%2Fc%3Fd%23%C3%A9~");
}

}  // namespace
