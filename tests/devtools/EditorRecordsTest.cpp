/*
 * Checks the editor's records and their JSON form, then the two steps that turn a received stage
 * into game data: reading a stage index from its ID and building a map from its grid. Everything
 * runs on values made in the test, with no server, content folder or game session. The rules fixed
 * here are that absent keys keep their defaults, a wrongly typed value rejects the whole reply,
 * and a grid must consist of full rows.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devtools/editor/EditorRecordJson.h"
#include "devtools/editor/EditorStageMap.h"

namespace {

using namespace TrelixEditor;
using nlohmann::json;

TEST(EditorRecordsTest, RecordsStartWithTheirCreationValues) {
    const EditorUserData user;
    EXPECT_EQ(user.UserName, "tx6");
    EXPECT_EQ(user.WorkSheet, "normal");
    EXPECT_EQ(user.WorkingStageID, "stage0001");
    EXPECT_EQ(user.HealthPoint, 20);
    ASSERT_TRUE(user.TheBrushData);
    EXPECT_EQ(user.TheBrushData->SelectBlockID, "");
    EXPECT_EQ(user.TheBrushData->SelectColorID, "BKC001");
    const EditorDataProtocol protocol;
    // A new protocol record already owns its stage info, but that stage info has no grid yet. The
    // writing test below depends on this difference.
    ASSERT_TRUE(protocol.TheStageInfoData);
    EXPECT_EQ(protocol.TheStageInfoData->DataID, "");
    EXPECT_FALSE(protocol.TheStageInfoData->TheGridItemDataCollection);
    const ResponseData response;
    EXPECT_FALSE(response.error);
    EXPECT_FALSE(response.TheEditorDataProtocol);
}

TEST(EditorRecordsTest, ReadingKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    // Defaults also hold inside a nested record: the brush object names only its block, and its
    // colour keeps "BKC001" instead of being cleared.
    const auto user = json::parse(R"({"WorkSheet": "hard", "Extra": [1, 2], "TheBrushData": {"SelectBlockID": "BLK002"}})")
                          .get<EditorUserData>();
    EXPECT_EQ(user.UserName, "tx6");
    EXPECT_EQ(user.WorkSheet, "hard");
    EXPECT_EQ(user.HealthPoint, 20);
    EXPECT_EQ(user.TheBrushData->SelectBlockID, "BLK002");
    EXPECT_EQ(user.TheBrushData->SelectColorID, "BKC001");

    const auto reply = EditorRecordJson::ParseResponse(
        R"({"textValue": "ok", "TheEditorDataProtocol": {"TheStageInfoData": {"DataID": "stage0003",
            "TheGridItemDataCollection": {"TheGridItemDatas": [{"DataID": "BLK001", "HealthPoint": 7, "New": true}]}}}})");
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->error);
    EXPECT_EQ(reply->textValue, "ok");
    const GridItemData& item = reply->TheEditorDataProtocol->TheStageInfoData->TheGridItemDataCollection->TheGridItemDatas.at(0);
    EXPECT_EQ(item.DataID, "BLK001");
    EXPECT_EQ(item.HealthPoint, 7);
    EXPECT_EQ(item.BigAnchor, 0);
    EXPECT_EQ(item.ColorID, "");
}

TEST(EditorRecordsTest, RepliesThatAreNoRecordReadAsNothing) {
    // The cases go from broken syntax, through valid JSON that is not an object, to a single bad
    // value deep in the grid. A hit point value must be a whole number that fits 32 bits: 1.5 is
    // refused, and so is 4294967296, which is 2^32 and would become 0 if it were simply cut down.
    for (const char* text : {"not json", "[]", "42", R"({"error": "yes"})", R"({"TheEditorDataProtocol": 3})",
                             R"({"TheEditorDataProtocol": {"TheStageInfoData": {"TheGridItemDataCollection":
                                 {"TheGridItemDatas": [{"HealthPoint": 1.5}]}}}})",
                             R"({"TheEditorDataProtocol": {"TheStageInfoData": {"TheGridItemDataCollection":
                                 {"TheGridItemDatas": [{"HealthPoint": 4294967296}]}}}})"}) {
        std::string why;
        EXPECT_FALSE(EditorRecordJson::ParseResponse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

TEST(EditorRecordsTest, WritingIsIndentedJsonByFieldNameWithoutUncreatedRecords) {
    const std::string body = EditorRecordJson::Write(EditorDataProtocol{});
    // The grid that was not created leaves no key at all, not a null. The comparison is on exact
    // text, so the four-space indent and the missing final newline count as well.
    EXPECT_EQ(body, "{\n    \"TheStageInfoData\": {\n        \"DataID\": \"\"\n    }\n}");
    EditorUserData user;
    user.TheBrushData.reset();
    EXPECT_EQ(json(user), json::parse(R"({"UserName": "tx6", "WorkSheet": "normal", "WorkingStageID": "stage0001",
                                          "HealthPoint": 20})"));
    const auto back = json::parse(EditorRecordJson::Write(EditorUserData{})).get<EditorUserData>();
    EXPECT_EQ(back.TheBrushData->SelectColorID, "BKC001");
}

TEST(EditorStageMapTest, StageIdsNameTheirIndex) {
    struct Case {
        const char* id;
        std::optional<std::int32_t> index;
    };
    // The digits of the whole ID are read as one number, and the index is one less. "a1b2" gives
    // 12 and so 11, and "stage0000" gives -1, which callers have to check against their table. An
    // ID without digits gives 0. A number above 2147483647 gives no index.
    for (const Case& c : {Case{"stage0007", 6}, Case{"stage0001", 0}, Case{"stage0012", 11}, Case{"", 0},
                          Case{"stage", 0}, Case{"stage0000", -1}, Case{"a1b2", 11}, Case{"stage2147483647", 2147483646},
                          Case{"stage2147483648", std::nullopt}}) {
        EXPECT_EQ(Trelix6::EditorStageMap::StageIndexOf(c.id), c.index) << c.id;
    }
}

TEST(EditorStageMapTest, GridsThatDoNotFillWholeRowsAreRefused) {
    Trelix6::BlockDataCollection blocks;
    // A row has 11 cells, so 10 and 12 miss a full row by one, and 142 is one short of 13 rows.
    // Zero divides evenly but is refused too, as a map needs at least one row.
    for (const int n : {0, 1, 10, 12, 142}) {
        StageInfoData stage;
        stage.DataID = "stage0001";
        stage.TheGridItemDataCollection.emplace();
        stage.TheGridItemDataCollection->TheGridItemDatas.resize(static_cast<std::size_t>(n));
        std::string why;
        EXPECT_FALSE(Trelix6::EditorStageMap::FromStageInfo(stage, blocks, false, why)) << n;
        EXPECT_FALSE(why.empty()) << n;
    }
    // A stage without any grid record is a separate case from one whose grid is empty.
    StageInfoData noGrid;
    std::string why;
    EXPECT_FALSE(Trelix6::EditorStageMap::FromStageInfo(noGrid, blocks, false, why));
}

}  // namespace
