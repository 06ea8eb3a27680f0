/*
 * Builds an in-memory content folder as a map from relative path to file text, lets a test edit
 * single entries, and writes the result to disk. The constructor fills the map with tables, maps,
 * texts, a scene and a template that refer to one another by ID or file name. Replace edits an
 * entry in memory, so it takes effect only if it runs before Write. Write empties the target
 * folder, puts the entries there, and takes the scenes, sprites and sounds folders from the real
 * content where the entries have not created them.
 */
#include "ContentFixture.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

// The map legends below name blocks by these IDs, such as BLK016 in the infinity map and BLK051 to
// BLK053 in the rescue map. A row that a legend uses must stay, or its symbol would stand for an
// absent block.
const char* kBlocks = R"({"DataArray": [
  {"DataIndex": 0, "ID": "BLK001", "ResourcePath": "Brick/Normal", "IsColorize": true, "BigTypeInt": 11},
  {"DataIndex": 1, "ID": "BLK003", "ResourcePath": "Brick/Anchor", "BigTypeInt": 11, "ActionTypeInt": 2},
  {"DataIndex": 2, "ID": "BLK005", "ResourcePath": "Brick/Steel", "BigTypeInt": 11, "ActionTypeInt": 4},
  {"DataIndex": 3, "ID": "BLK016", "ResourcePath": "Item/ExtraBall1", "BigTypeInt": 11, "ItemTypeInt": 101},
  {"DataIndex": 4, "ID": "BLK023", "ResourcePath": "Brick/Big22", "BigTypeInt": 22},
  {"DataIndex": 5, "ID": "BLK029", "ResourcePath": "Item/LaserVert", "BigTypeInt": 11, "ItemTypeInt": 2},
  {"DataIndex": 6, "ID": "BLK030", "ResourcePath": "Item/LaserHorz", "BigTypeInt": 11, "ItemTypeInt": 3},
  {"DataIndex": 7, "ID": "BLK032", "ResourcePath": "Item/LaserPlus", "BigTypeInt": 11, "ItemTypeInt": 7},
  {"DataIndex": 8, "ID": "BLK033", "ResourcePath": "Item/LaserX", "BigTypeInt": 11, "ItemTypeInt": 8},
  {"DataIndex": 9, "ID": "BLK051", "ResourcePath": "Rescue/Switch1", "BigTypeInt": 11, "ActionTypeInt": 51},
  {"DataIndex": 10, "ID": "BLK052", "ResourcePath": "Rescue/Switch2", "BigTypeInt": 11, "ActionTypeInt": 52},
  {"DataIndex": 11, "ID": "BLK053", "ResourcePath": "Rescue/Clear", "BigTypeInt": 11, "ActionTypeInt": 53},
  {"DataIndex": 12, "ID": "BLK055", "ResourcePath": "Rescue/Image", "BigTypeInt": 23, "ActionTypeInt": 55}
]})";

// DataArray and InventoryArray repeat the same four rows in the same order, with ITM004 first. An
// index is therefore a row position and not the number in the ID: ITM001 is at index 1 and ITM004
// at index 0.
const char* kItems = R"({"DataArray": [
  {"DataIndex": 0, "InventoryDataIndex": 0, "ID": "ITM004", "Price": 300, "Price_12": 1000},
  {"DataIndex": 1, "InventoryDataIndex": 1, "ID": "ITM001", "Price": 300, "Price_12": 1000},
  {"DataIndex": 2, "InventoryDataIndex": 2, "ID": "ITM002", "Price": 300, "Price_12": 1000},
  {"DataIndex": 3, "InventoryDataIndex": 3, "ID": "ITM003", "Price": 300, "Price_12": 1000}],
 "InventoryArray": [
  {"DataIndex": 0, "InventoryDataIndex": 0, "ID": "ITM004", "Price": 300, "Price_12": 1000},
  {"DataIndex": 1, "InventoryDataIndex": 1, "ID": "ITM001", "Price": 300, "Price_12": 1000},
  {"DataIndex": 2, "InventoryDataIndex": 2, "ID": "ITM002", "Price": 300, "Price_12": 1000},
  {"DataIndex": 3, "InventoryDataIndex": 3, "ID": "ITM003", "Price": 300, "Price_12": 1000}]})";

// Serves as both stage variants. MapFilePath "s1" pairs with the maps/MapData/s1.txt entry.
const char* kStage = R"({"DataArray": [
  {"DataIndex": 0, "ID": "s1", "Text": "STAGE 1", "BallCount": 10, "MapFilePath": "s1", "Star2Score": 100, "Star3Score": 200}]})";

// CustomData is JSON inside a JSON string. The raw literal keeps the backslashes, so the first
// row's value decodes to {"gold":10}. DataIndicesDict groups row indices by Category and has to
// follow any change to the rows.
const char* kRewards = R"({"DataArray": [
  {"DataIndex": 0, "ID": "P1", "Category": 0, "ObtainMethod": 6, "CustomData": "{\"gold\":10}"},
  {"DataIndex": 1, "ID": "S1", "Category": 1, "ObtainMethod": 6, "CustomData": "{\"ITM001\":1}"},
  {"DataIndex": 2, "ID": "V1", "Category": 2, "ObtainMethod": 6, "CustomData": "{\"gold\":20}"}],
 "DataIndicesDict": {"0": [0], "1": [1], "2": [2]}})";

// Makes seven rows, D0 to D6, with a comma before each one except the first, since JSON allows no
// trailing comma.
std::string Daily() {
    std::string rows;
    for (int i = 0; i < 7; ++i)
        rows += std::string(i ? "," : "") + R"({"DataIndex": )" + std::to_string(i) + R"(, "ID": "D)" + std::to_string(i) +
                R"(", "CustomData": "{\"gold\":50}"})";
    return R"({"DataArray": [)" + rows + "]}";
}

// Twelve empty rows above a bottom row of the given tokens.
std::string StageMap(const std::string& legend, const std::string& bottom) {
    // The legend has to end with its own newline, because "grid:" is appended straight after it.
    std::string text = "legend:\n" + legend + "grid:\n";
    for (int r = 12; r >= 1; --r) text += ". . . . . . . . . . .\n";
    return text + bottom + "\n";
}

// Repeats one row of eleven cells. The constructor asks for 2000 rows, the same number as TurnMax
// in the infinity table.
std::string InfinityMap(int rows) {
    std::string text = "legend:\n  a BLK001 1\n  b BLK016 1\n  d BLK001 2\ngrid:\n";
    for (int r = 0; r < rows; ++r) text += "a . b . . d . . a . .\n";
    return text;
}

// Thirteen rows of eleven cells. The p and the five + cells fill a block two columns wide and
// three rows high with p at its bottom left, and + has no legend line of its own.
const char* kRescueMap =
    "legend:\n  p BLK055 1\n  c BLK053 5\n  s BLK051 5\n  t BLK052 5\n  a BLK001 5\ngrid:\n"
    ". . . . . . . . . . .\n. . . . . . . . . . .\n. . . . . . . . . . .\n"
    ". . . . c . . . . . .\n. . . . + + . . . . .\n. . . . + + . . . . .\n"
    ". s . . p + . . . t .\n. a a a a a a a a a .\n"
    ". . . . . . . . . . .\n. . . . . . . . . . .\n. . . . . . . . . . .\n. . . . . . . . . . .\n. . . . . . . . . . .\n";

// A menu scene and a brick template with one label each; "Later" is set by code.
const char* kMenuScene = R"({
  "roots": [
    {
      "name": "MenuCanvas",
      "components": [ { "type": "Canvas" } ],
      "children": [
        {
          "name": "Caption",
          "components": [ { "type": "Text" }, { "type": "LocalizeTMText", "key": "COMMON_40", "fontIndex": 0 } ]
        },
        { "name": "Later", "components": [ { "type": "LocalizeTMText", "key": "" } ] }
      ]
    }
  ]
}
)";

const char* kBrickTemplate = R"({
  "name": "Normal",
  "components": [ { "type": "SpriteRenderer" } ],
  "children": [
    { "name": "HitPoints", "components": [ { "type": "LocalizeTMTextMesh", "key": "PLAY_10" } ] }
  ]
}
)";

}  // namespace

// Keys are paths relative to the root given to Write. Names have to agree across entries:
// MapFilePath "i1" goes with maps/InfinityMapData/i1.txt, and "r1" with maps/RescueMapData/r1.txt.
ContentFixture::ContentFixture() {
    files_["tables/BlockDataCollection.json"] = kBlocks;
    files_["tables/BlockColorDataCollection.json"] = R"({"DataArray": [{"DataIndex": 0, "ID": "BKC001", "AppearanceColor": [1, 1, 1, 1]}]})";
    files_["tables/BallDataCollection.json"] = R"({"DataArray": [{"DataIndex": 0, "ID": "BAL001", "Size": 20.0}], "RawIndices": [0]})";
    files_["tables/GameSettingDataCollection.json"] = R"({"DataSingle": {"GameShooting_AngleMin": 5.0}})";
    // Both variants start from the same text but are separate strings, so a test can change one
    // and leave the other as it was.
    files_["tables/StageDataCollection_A.json"] = kStage;
    files_["tables/StageDataCollection_B.json"] = kStage;
    files_["tables/InfinityStageDataCollection.json"] =
        R"({"DataArray": [{"DataIndex": 0, "ID": "I1", "TurnMin": 1, "TurnMax": 2000, "MapFilePath": "i1"}]})";
    files_["tables/StageRescueDataCollection.json"] =
        R"({"DataArray": [{"DataIndex": 0, "ID": "R1", "LevelInt": 1, "BallCount": 8, "MapFilePath": "r1", "BlockBGResName": "Jail_01"}],
            "DataIndicesByLevelInt": [[0]]})";
    files_["tables/MarketDataCollection.json"] =
        R"({"DataArray": [{"DataIndex": 0, "ID": "M1", "RewardQuantity": 100, "CostType": 2}],
            "GoldTypeArray": [{"DataIndex": 0, "ID": "M1", "RewardQuantity": 100, "CostType": 2}]})";
    files_["tables/UnifiedRewardDataCollection.json"] = kRewards;
    files_["tables/ItemDataCollection.json"] = kItems;
    files_["tables/DailyRewardDataCollection.json"] = Daily();
    // Columns are parted by tabs. The two keys are the ones used by the scene label, the template
    // label and required-keys.txt, so removing a row leaves more than one use without a text.
    files_["texts/localization.tsv"] = "key\ten\tko\nCOMMON_40\tNot enough gold!\t골드가 부족합니다!\nPLAY_10\tStage {0}\t스테이지 {0}\n";
    files_["texts/required-keys.txt"] = "# keys\nCOMMON_40\nPLAY_10\n";
    // The 13 in the header is the twelve empty rows plus the bottom row. The legend also lists s,
    // n and B, which the grid does not place.
    files_["maps/MapData/s1.txt"] = "rows: 13\n" + StageMap("  a BLK001 3\n  s BLK005 1\n  n BLK003 4\n  B BLK023 9\n", ". a a a . . . a a a .");
    files_["maps/InfinityMapData/i1.txt"] = InfinityMap(2000);
    files_["maps/RescueMapData/r1.txt"] = kRescueMap;
    // This entry makes Write create a scenes folder, so the real scenes are not copied. Sprites
    // and sounds have no entry here and do come from the real content.
    files_["scenes/Menu.json"] = kMenuScene;
    files_["templates/Brick/Normal.json"] = kBrickTemplate;
}

void ContentFixture::Replace(const std::string& path, const std::string& from, const std::string& to) {
    // at() throws for an unknown path, where operator[] would quietly add an empty file. The
    // reference makes the edit land in the map itself.
    auto& text = files_.at(path);
    const auto at = text.find(from);
    // A failed ASSERT returns from this function only and the calling test carries on. It also
    // keeps npos from reaching replace, which would throw.
    ASSERT_NE(at, std::string::npos) << path << " has no \"" << from << "\"";
    text.replace(at, from.size(), to);
}

std::filesystem::path ContentFixture::Write(const std::filesystem::path& root) const {
    // Deletes whatever the folder held, so root must be one the test owns. Without this, files
    // from an earlier case would become part of the next build.
    std::filesystem::remove_all(root);
    for (const auto& [path, text] : files_) {
        const auto file = root / path;
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps each "\n" as one byte on every platform. The temporary stream closes
        // at the end of the statement, so the file is complete before anything reads it.
        std::ofstream(file, std::ios::binary) << text;
    }
    // The parts the build copies or synthesises as they stand come from the real content.
    for (const char* folder : {"scenes", "sprites", "sounds"})
        if (!std::filesystem::exists(root / folder))
            std::filesystem::copy(std::filesystem::path(TRELIX_CONTENT_DIR) / folder, root / folder,
                                  std::filesystem::copy_options::recursive);
    // Handing the root back lets a test pass the Write call directly as the build's content
    // argument.
    return root;
}
