/*
 * Runs the content builder on the real content folder and on a small fixture, and checks both its
 * output and its error messages. The real build is decoded again and compared with the authored
 * text, which a second small parser here reads without the builder's help. Fault tests each damage
 * one spot of the fixture and expect status 1, a single error line and no output. All builds write
 * below one temporary folder that lasts for the whole process, so tests reuse its subfolders and
 * clear them where leftovers could hide a result.
 */
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ostream>
#include <nlohmann/json.hpp>

#include "ContentBuilder.h"
#include "ContentFixture.h"
#include "data/RecordJson.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The test's own folder, removed when the test process ends.
fs::path TempDir(const std::string& name) {
    // Static, so the folder is created at the first call and shared by all later ones. The same
    // name therefore gives the same path in each test.
    static const trelix::test::TempFolder folder("trelix-content");
    return folder / name;
}

// What one build returned and everything it wrote to stderr, which is where the fault tests look
// for the message.
struct BuildRun {
    int status = 0;
    std::string error;
};

// Capturing must begin before the build and is ended by fetching the text, so each run yields only
// its own errors. The build runs inside the test process, not as a separate program.
BuildRun RunBuild(const fs::path& content, const fs::path& out) {
    testing::internal::CaptureStderr();
    const int status = RunContentBuild(content.string(), out.string());
    return {status, testing::internal::GetCapturedStderr()};
}

// Reads in binary mode through stream buffer iterators, which do not skip whitespace bytes. A file
// that cannot be opened gives an empty vector, and the decoder then has to deal with no bytes.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses EXPECT because an ASSERT needs a function returning void. After a failed decode the caller
// still receives the result's json value, and the test is already marked as failed with the path
// and the decoder's error.
json Decode(const std::string& type, const fs::path& path) {
    const auto bytes = ReadBytes(path);
    auto result = Trelix6::DecodeRecordJson(type, bytes);
    EXPECT_TRUE(result.ok) << path << ": " << result.error;
    return result.json;
}

// The authored grid read straight from the text, independently of the builder: for every cell
// the legend entry (DataID, hit points, colour) or nothing; "+" cells count as empty.
struct AuthoredMap {
    int rows = 0;
    // Keyed by column and row, with row 0 at the bottom. A cell that is absent is empty.
    std::map<std::pair<int, int>, std::vector<std::string>> cells;
};

// Goes through the file line by line and remembers which section it is in. Legend lines map a
// symbol to its DataID, hit points and colour; grid lines are kept as symbols and resolved only at
// the end, once the whole legend is known.
AuthoredMap ReadAuthored(const fs::path& file) {
    std::ifstream in(file);
    std::map<std::string, std::vector<std::string>> legend;
    std::vector<std::vector<std::string>> grid;
    AuthoredMap map;
    std::string section, line;
    while (std::getline(in, line)) {
        // Cuts a comment off. Without a "#" find() returns npos, and substr() then keeps the whole
        // line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> t;
        for (std::string w; words >> w;) t.push_back(w);
        if (t.empty()) continue;
        if (t[0] == "legend:" || t[0] == "grid:") { section = t[0]; continue; }
        // The colour is optional in a legend line, and BKC001 stands in when it is left out.
        if (t[0] == "rows:") map.rows = std::stoi(t[1]);
        else if (section == "legend:") legend[t[0]] = {t[1], t[2], t.size() > 3 ? t[3] : "BKC001"};
        else if (section == "grid:") grid.push_back(t);
    }
    // Without a "rows:" line the board is as high as the grid. A larger declared number leaves the
    // rows above the grid empty.
    if (map.rows == 0) map.rows = static_cast<int>(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        // The text is written top down while rows count from the bottom. In a grid of 13 lines the
        // first line is row 12 and the last is row 0.
        const int row = static_cast<int>(grid.size() - 1 - i);
        // Symbols outside the legend, such as "." and "+", add no cell and so count as empty.
        for (int c = 0; c < 11; ++c)
            if (legend.count(grid[i][c])) map.cells[{c, row}] = legend[grid[i][c]];
    }
    return map;
}

}  // namespace

TEST(ContentBuild, RealContentBuildsEveryTableAndMap) {
    const fs::path out = TempDir("out");
    // Other tests build into the same folder, and a file left by them could pass for one written
    // by this build.
    fs::remove_all(out);
    const BuildRun run = RunBuild(TRELIX_CONTENT_DIR, out);
    ASSERT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");

    std::ifstream manifestFile(out / "Data" / "manifest.json");
    const json manifest = json::parse(manifestFile);
    EXPECT_GE(manifest["maps"]["MapData"].size(), 60u);
    ASSERT_EQ(manifest["tables"]["RawDataStageCollection"].size(), 2u);
    for (const auto& [asset, resource] : manifest["tables"].items()) {
        // A table entry is either one resource path or an array of them, as for the two stage
        // tables. A single path is wrapped into an array so that one loop serves both.
        for (const auto& r : resource.is_array() ? resource : json::array({resource})) {
            const std::string path = r.get<std::string>();
            // Takes the record type out of the path: 5 skips "Data/" and 10 is the length of
            // "Collection". For "Data/StageDataCollection_A" the word starts at 14, so 14 + 10 - 5
            // = 19 characters give "StageDataCollection", without the variant suffix.
            const std::string type = path.substr(5, path.find("Collection") + 10 - 5);
            // Decoding each listed file proves that the manifest names files that exist and match
            // their type.
            EXPECT_FALSE(Decode(type, out / (path + ".bin")).is_null()) << asset;
        }
    }
    const json stages = Decode("StageDataCollection", out / "Data/StageDataCollection_A.bin");
    EXPECT_GE(stages["DataArray"].size(), 60u);
    const json texts = Decode("LocalizationDataCollection", out / "Data/LocalizationDataCollection.bin");
    const json& stageTitle = texts["LocalizationDataDict"]["PLAY_10"]["Text"];
    EXPECT_EQ(stageTitle["10"], "Stage {0}");
    EXPECT_EQ(stageTitle["14"], "") << "French falls back to English through an empty text";
    EXPECT_EQ(stageTitle.size(), 17u) << "every language the game offers has an entry";
}

TEST(ContentBuild, BuiltMapsDecodeToTheAuthoredGrid) {
    const fs::path out = TempDir("out");
    fs::remove_all(out);
    ASSERT_EQ(RunBuild(TRELIX_CONTENT_DIR, out).status, 0);
    // A boss with a big brick, a warp stage, a variant-B map, an Infinity library, a rescue level.
    for (const std::string map : {"MapData/stage0010", "MapData/stage0023", "MapData_B/stage0003",
                                  "InfinityMapData/inf01", "RescueMapData/rescue01_1"}) {
        SCOPED_TRACE(map);
        // The same relative name leads to the authored text under "maps" and to the built file
        // below the output folder.
        const AuthoredMap authored = ReadAuthored(fs::path(TRELIX_CONTENT_DIR) / "maps" / (map + ".txt"));
        const json decoded = Decode("StageMapData", out / (map + ".bin"));
        EXPECT_EQ(decoded["StageID"], fs::path(map).filename().string());
        const json& columns = decoded["TheBlockDatas"];
        // The built map is stored by column first, then by row from the bottom, so a cell is
        // columns[c][r]. There are always 11 columns, and each is as long as the board is high.
        ASSERT_EQ(columns.size(), 11u);
        for (int c = 0; c < 11; ++c) {
            ASSERT_EQ(columns[c].size(), static_cast<std::size_t>(authored.rows));
            for (int r = 0; r < authored.rows; ++r) {
                const json& cell = columns[c][r];
                const auto it = authored.cells.find({c, r});
                // An empty authored cell must be stored as null, not as an object with empty
                // fields. This also covers the "+" cells under a big brick.
                if (it == authored.cells.end()) {
                    EXPECT_TRUE(cell.is_null()) << "cell " << c << "," << r;
                    continue;
                }
                ASSERT_TRUE(cell.is_object()) << "cell " << c << "," << r;
                EXPECT_EQ(cell["DataID"], it->second[0]);
                EXPECT_EQ(cell["HealthPoint"], std::stoi(it->second[1]));
                EXPECT_EQ(cell["BlockColorID"], it->second[2]);
                EXPECT_EQ(cell["HorzIndex"], c);
                EXPECT_EQ(cell["VertIndex"], r);
                // Cells are numbered row by row from the bottom left, 11 to a row: column 4 in row
                // 2 is 2 * 11 + 4 = 26.
                EXPECT_EQ(cell["DataObjectIndex"], r * 11 + c);
            }
        }
    }
}

TEST(ContentBuild, BigBrickIsStoredOnceAtItsAnchor) {
    ContentFixture fixture;
    // Puts a 2 x 2 brick into the lower left corner. The "B" at column 0, row 0 is the anchor, and
    // the three "+" mark the other cells it covers.
    fixture.Replace("maps/MapData/s1.txt", ". . . . . . . . . . .\n. a a a . . . a a a .", "+ + . . . . . . . . .\nB + a a . . . a a a .");
    const fs::path out = TempDir("out");
    ASSERT_EQ(RunBuild(fixture.Write(TempDir("content")), out).status, 0);
    const json columns = Decode("StageMapData", out / "MapData/s1.bin")["TheBlockDatas"];
    EXPECT_EQ(columns[0][0]["DataID"], "BLK023");
    EXPECT_EQ(columns[0][0]["BigAnchor"], true);
    // The covered cells hold nothing, so the brick is not there four times. The ordinary brick
    // beside it is stored with BigAnchor false.
    EXPECT_TRUE(columns[1][0].is_null() && columns[0][1].is_null() && columns[1][1].is_null());
    EXPECT_EQ(columns[2][0]["BigAnchor"], false);
}

// One way to damage the fixture and the error it must cause. The change is a plain function
// pointer, so the lambdas given for it cannot capture and use the constants of this scope instead.
// The name becomes part of the test's name and must be unique, without spaces or punctuation.
struct FaultCase {
    const char* name;
    void (*apply)(ContentFixture&);
    const char* expected;  // part of the one error line
};

// Test names show the case name, not the bytes of the case.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; each test builds a fresh fixture and damages only that.
class ContentFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(ContentFaults, FailWithOneLineNamingFileAndCell) {
    ContentFixture fixture;
    GetParam().apply(fixture);
    const fs::path out = TempDir("out");
    // Must be gone before the run, or the output of an earlier build would break the check that a
    // failed one writes nothing.
    fs::remove_all(out);
    const BuildRun run = RunBuild(fixture.Write(TempDir("content")), out);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.error.find(GetParam().expected), std::string::npos) << run.error;
    // Exactly one newline means one error line: the builder reports a single fault and adds no
    // follow-up messages.
    EXPECT_EQ(std::count(run.error.begin(), run.error.end(), '\n'), 1) << run.error;
    EXPECT_FALSE(fs::exists(out / "Data")) << "a failed build writes nothing";
}

const std::string kStageMap = "maps/MapData/s1.txt";
// The lowest grid line of the fixture map, row 0. Many cases swap it for a damaged one, so it must
// match the fixture's text exactly.
const std::string kBottom = ". a a a . . . a a a .";

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentFaults,
    testing::Values(
        FaultCase{"UnknownDataID", [](ContentFixture& f) { f.Replace(kStageMap, "a BLK001 3", "a BLK999 3"); },
                  "maps/MapData/s1.txt:20: cell (1, 0): unknown DataID \"BLK999\""},
        FaultCase{"RowWiderThanBoard", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, kBottom + " a"); },
                  "maps/MapData/s1.txt:20: row 0 has 12 cells, expected 11"},
        FaultCase{"CellAboveDeclaredRows",
                  [](ContentFixture& f) {
                      // With 12 rows declared, the valid rows are 0 to 11. The grid still has 13
                      // lines, so its top line is row 12, and the brick put there at column 4 lies
                      // outside the board.
                      f.Replace(kStageMap, "rows: 13", "rows: 12");
                      f.Replace(kStageMap, "grid:\n. . . . .", "grid:\n. . . . a");
                  },
                  "maps/MapData/s1.txt:8: cell (4, 12): outside the board of 12 rows"},
        FaultCase{"BigBrickPastTheRightEdge", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, ". a a a . . . a a a B"); },
                  "cell (10, 0): a 2 x 2 brick does not fit"},
        FaultCase{"BigBrickOverOtherBricks", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, ". a a a . B . a a a ."); },
                  "cell (5, 0): big brick needs \"+\" at cell (6, 0)"},
        FaultCase{"StrayCoveredCell", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, ". + a a . . . a a a ."); },
                  "cell (1, 0): \"+\" is not covered by a big brick"},
        FaultCase{"SteelOnRowZero", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, ". s a a . . . a a a ."); },
                  "cell (1, 0): steel and anchor bricks cannot stand on row 0"},
        FaultCase{"AnchorOnRowZero", [](ContentFixture& f) { f.Replace(kStageMap, kBottom, ". a a a . . . a a n ."); },
                  "cell (9, 0): steel and anchor bricks cannot stand on row 0"},
        FaultCase{"StageMapMissing",
                  [](ContentFixture& f) { f.Replace("tables/StageDataCollection_B.json", "\"MapFilePath\": \"s1\"", "\"MapFilePath\": \"s2\""); },
                  "tables/StageDataCollection_B.json: DataArray[0]: map \"s2\" is missing"},
        FaultCase{"RequiredTextKeyMissing", [](ContentFixture& f) { f.Files()["texts/required-keys.txt"] += "PAUSE_02\n"; },
                  "texts/required-keys.txt:4: key \"PAUSE_02\" is missing"},
        FaultCase{"DuplicateBrickID",
                  [](ContentFixture& f) { f.Replace("tables/BlockDataCollection.json", "\"ID\": \"BLK003\"", "\"ID\": \"BLK001\""); },
                  "tables/BlockDataCollection.json: DataArray[1]: duplicate ID \"BLK001\""},
        FaultCase{"DuplicateTextKey", [](ContentFixture& f) { f.Files()["texts/localization.tsv"] += "PLAY_10\tAgain\n"; },
                  "texts/localization.tsv:4: duplicate key \"PLAY_10\""},
        FaultCase{"InfinityMapShorterThanItsTurns",
                  [](ContentFixture& f) { f.Replace("tables/InfinityStageDataCollection.json", "\"TurnMax\": 2000", "\"TurnMax\": 2100"); },
                  "map \"i1\" has 2000 rows, the turn range needs 2100"},
        FaultCase{"ItemSlotsOutOfOrder",
                  [](ContentFixture& f) {
                      auto& items = f.Files()["tables/ItemDataCollection.json"];
                      // Renames each occurrence, so the table stays consistent in itself and only
                      // the slot order is wrong. The loop ends because the new ID does not contain
                      // the one searched for.
                      for (auto at = items.find("ITM004"); at != std::string::npos; at = items.find("ITM004")) items.replace(at, 6, "ITM009");
                  },
                  "tables/ItemDataCollection.json: InventoryArray[0]: must be item \"ITM004\" (slot order)"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });
