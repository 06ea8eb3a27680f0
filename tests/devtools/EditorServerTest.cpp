/*
 * Runs an EditorServer on a loopback port over a small scratch content folder, posts load requests
 * to it as an editor client would, and decodes the replies into editor records. The fixture writes
 * the content, binds the port and runs the server on a second thread until TearDown. The last test
 * leaves HTTP out: it takes each project stage from EditorContent, converts it with EditorStageMap
 * and compares the map cell by cell with the one DataManager loads.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

#include "EditorContent.h"
#include "EditorServer.h"
#include "devtools/editor/EditorRecordJson.h"
#include "devtools/editor/EditorStageMap.h"
#include "play/ControllerTestFixture.h"

namespace {

using namespace controllertest;
using nlohmann::json;

void Write(const fs::path& file, const std::string& text) { ScratchFolder::writeFile(file, text); }

// A content folder of one Normal stage and one rescue map, with a one-cell brick, a 2 x 1 brick
// and an item.
class EditorServerTest : public ::testing::Test {
public:
    void SetUp() override {
        const fs::path dir = scratch.path();
        // The server member is constructed before SetUp runs, so these files appear after it was
        // given the folder but before the first request.
        Write(dir / "tables" / "BlockDataCollection.json", R"({"DataArray": [
            {"ID": "BLK001", "BigTypeInt": 11}, {"ID": "BLK040", "BigTypeInt": 21}, {"ID": "BLK016", "BigTypeInt": 11}]})");
        Write(dir / "tables" / "StageDataCollection_A.json", R"({"DataArray": [{"ID": "stage0001", "MapFilePath": "first"}]})");
        // The last grid line is row 0, so the text is written top row first. A legend line gives a
        // symbol, its brick, hit points and an optional colour. The "+" marks the second cell of
        // the wide brick to its left.
        const std::string map = "stage: first\nlegend:\n  a BLK001 4 BKC003\n  w BLK040 9 BKC004\n  i BLK016 1\ngrid:\n"
                                "  . . . . . . . . . . .\n"
                                "  . . . . . . . . . . .\n"
                                "  a . . . . . . . . . .\n"
                                "  . . . w + . . . . . i\n";
        Write(dir / "maps" / "MapData" / "first.txt", map);
        Write(dir / "maps" / "RescueMapData" / "jail_1.txt", map);
        // Port 0 lets the system pick a free one, and Bind returns which. Binding happens before
        // the thread starts, so the port is known to the clients and a failure ends SetUp here.
        port = server.Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.Run(); });
    }
    void TearDown() override {
        // Stop has to come before join, because the thread stays inside Run() until the server is
        // told to end. When SetUp ended at the port check there is no thread to join, hence the
        // joinable test.
        server.Stop();
        if (thread.joinable()) thread.join();
    }
    httplib::Client client() { return httplib::Client("127.0.0.1", port); }
    // The stage to load is named by the path; the default body is the request record with an empty
    // stage ID.
    httplib::Result Post(const std::string& path, const std::string& body = R"({"TheStageInfoData": {"DataID": ""}})") {
        return client().Post(path, body, "Application/json");
    }
    // Callers must have checked that the request got a result, since its body is read at once.
    static std::vector<TrelixEditor::GridItemData> ItemsOf(const httplib::Result& res) {
        auto reply = TrelixEditor::EditorRecordJson::ParseResponse(res->body);
        EXPECT_TRUE(reply && reply->TheEditorDataProtocol && reply->TheEditorDataProtocol->TheStageInfoData &&
                    reply->TheEditorDataProtocol->TheStageInfoData->TheGridItemDataCollection);
        return reply->TheEditorDataProtocol->TheStageInfoData->TheGridItemDataCollection->TheGridItemDatas;
    }

    ScratchFolder scratch;
    // Declared after the scratch folder because its initialiser uses that folder's path, and
    // members are built in the order of their declaration.
    EditorServer server{EditorContent(scratch.path())};
    int port = -1;
    std::thread thread;
};

TEST_F(EditorServerTest, ServesAStageInTheEditorsGridForm) {
    const auto res = Post("/tx6/load/tx6/normal/0001");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto reply = TrelixEditor::EditorRecordJson::ParseResponse(res->body);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->error);
    EXPECT_EQ(reply->TheEditorDataProtocol->TheStageInfoData->DataID, "stage0001");
    const auto items = ItemsOf(res);
    ASSERT_EQ(items.size(), 13u * 11u) << "a map is at least the board's 13 rows";
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].DataObjectIndex, static_cast<int>(i));
    // The list is row-major from the bottom, with index = row x 11 + column. The "a" stands on the
    // second line from the bottom, so it is row 1, column 0: 1 x 11 + 0 = 11. The bottom line
    // holds the wide brick at 3 and 4 and the item at 10.
    EXPECT_EQ(items[11].DataID, "BLK001");  // row 1, column 0
    EXPECT_EQ(items[11].HealthPoint, 4);
    EXPECT_EQ(items[11].ColorID, "BKC003");
    EXPECT_EQ(items[3].DataID, "BLK040");  // the 2 x 1 brick's anchor, row 0, column 3
    EXPECT_EQ(items[3].BigAnchor, 1);
    EXPECT_EQ(items[4].DataID, "BLK040");  // the cell it covers
    EXPECT_EQ(items[4].BigAnchor, 0);
    EXPECT_EQ(items[10].DataID, "BLK016");
    EXPECT_EQ(items[10].ColorID, "BKC001") << "the colour defaults as in the map text";
    EXPECT_EQ(items[5].DataID, "");
}

TEST_F(EditorServerTest, ServesRescueMapsByNameAndRefusesWhatItDoesNotHave) {
    const auto rescue = Post("/tx6/load/rescue/normal/jail_1");
    ASSERT_TRUE(rescue);
    EXPECT_EQ(rescue->status, 200);
    EXPECT_EQ(ItemsOf(rescue).size(), 143u);

    struct Case {
        std::string path, body;
        int status;
        bool answered;  // with a ResponseData that says why
    };
    // Stages and maps that do not exist give 404 with a reason. A map name starting with dots, or
    // a body that is no JSON, gives 400 with a reason, even though stage 0001 itself exists. For
    // the name with encoded slashes and the unknown path only the 404 is checked, as no reply
    // record is expected there.
    for (const Case& c : {Case{"/tx6/load/tx6/normal/0002", "{}", 404, true},
                          Case{"/tx6/load/rescue/normal/nothing", "{}", 404, true},
                          Case{"/tx6/load/rescue/normal/..jail_1", "{}", 400, true},
                          Case{"/tx6/load/rescue/normal/..%2Ftables%2FBlockDataCollection", "{}", 404, false},
                          Case{"/tx6/load/tx6/normal/0001", "not json", 400, true}, Case{"/tx6/other", "{}", 404, false}}) {
        const auto res = Post(c.path, c.body);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, c.status) << c.path;
        if (c.answered) {
            const auto reply = TrelixEditor::EditorRecordJson::ParseResponse(res->body);
            ASSERT_TRUE(reply) << c.path;
            EXPECT_TRUE(reply->error) << c.path;
            EXPECT_FALSE(reply->textValue.empty()) << c.path;
        }
    }
}

TEST_F(EditorServerTest, OnlyPostIsAnswered) {
    // The same path answers a POST with 200, so the 404 comes from the method alone.
    const auto res = client().Get("/tx6/load/tx6/normal/0001");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
}

// Every project stage, served as the editor's grid and turned back into a map by the game's
// loader, is the map the content build made of the same text (items at one hit point).
class ProjectMapsTest : public ControllerTest {};

TEST_F(ProjectMapsTest, EveryServedStageIsTheBuiltMap) {
    const EditorContent content{fs::path(TRELIX_CONTENT_DIR)};
    const auto& stages = *DataManager::Instance().RawStageDataCollection()->DataArray;
    const auto& blocks = *DataManager::Instance().RawBlockDataCollection();
    for (std::size_t s = 0; s < stages.size(); ++s) {
        // NormalStage counts from one while the table counts from zero, so row 0 is asked for as
        // stage 1.
        const EditorContent::Answer answer = content.NormalStage(static_cast<int>(s) + 1);
        ASSERT_TRUE(answer.Stage) << answer.Message;
        std::string why;
        const auto served = EditorStageMap::FromStageInfo(*answer.Stage, blocks, false, why);
        ASSERT_TRUE(served) << why;
        const auto built = DataManager::Instance().LoadStageMap("MapData/" + stages[s]->MapFilePath.value_or(""),
                                                                 GameModeType::Normal);
        ASSERT_TRUE(built);
        const auto& a = *served->TheBlockDatas;
        const auto& b = *built->TheBlockDatas;
        // This has to stop the test on a mismatch, because the loops below index both maps by the
        // row count of the first.
        ASSERT_EQ(a.Length2(), b.Length2()) << stages[s]->ID.value_or("");
        for (int c = 0; c < 11; ++c) {
            for (int r = 0; r < a.Length2(); ++r) {
                const auto& x = a(c, r);
                const auto& y = b(c, r);
                // Both cells must be filled or both empty before either is dereferenced. Cells are
                // addressed column first, then row.
                ASSERT_EQ(static_cast<bool>(x), static_cast<bool>(y)) << stages[s]->ID.value_or("") << " " << c << "," << r;
                if (!x) continue;
                EXPECT_EQ(x->DataID, y->DataID);
                EXPECT_EQ(x->DataObjectIndex, y->DataObjectIndex);
                EXPECT_EQ(x->HorzIndex, y->HorzIndex);
                EXPECT_EQ(x->VertIndex, y->VertIndex);
                EXPECT_EQ(x->BigAnchor, y->BigAnchor);
                EXPECT_EQ(x->BlockColorID, y->BlockColorID);
                // Hit points are compared only for bricks that are not items. Converting from the
                // editor's grid gives items one hit point whatever the map says, so their values
                // may rightly differ.
                const auto* kind = blocks.DataDict.find(x->DataID.value_or(""));
                if (kind && *kind && (*kind)->ItemTypeInt == 0) EXPECT_EQ(x->HealthPoint, y->HealthPoint);
            }
        }
    }
}

}  // namespace
