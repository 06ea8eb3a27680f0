/*
 * Finds a stage map's text file, parses it with MapGridParser and spreads its bricks over a full
 * grid of editor items. A normal stage goes from its number through the stage table to a map name,
 * while a rescue level starts from the name. Either way the name is checked before a path is built
 * from it, and both end in fromFile. A missing or malformed map comes back as an Answer with a
 * Fault and a message, not as an exception.
 */
#include "EditorContent.h"

#include <cstdio>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "MapGrid.h"
#include "MapGridParser.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kOneCellBrick = 11;
constexpr int kBoardRows = 13;

std::optional<json> readJson(const fs::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot read " + file.string();
        return std::nullopt;
    }
    // The last argument turns parse exceptions off; malformed text then gives a discarded value,
    // which the next line tests.
    json doc = json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    return doc;
}

// Brick kind -> size (tens digit columns, units digit rows); kinds not listed are one cell.
std::map<std::string, int> brickSizes(const fs::path& contentDir) {
    std::map<std::string, int> sizes;
    std::string why;
    const auto doc = readJson(contentDir / "tables" / "BlockDataCollection.json", why);
    if (!doc) {
        // A table that cannot be read is not fatal: the map is still served, with big bricks shown
        // only at their anchor cell.
        std::fprintf(stderr, "trelix-editor-server: %s; every brick counts as one cell\n", why.c_str());
        return sizes;
    }
    const auto rows = doc->find("DataArray");
    if (rows == doc->end() || !rows->is_array()) return sizes;
    // Rows without a string ID are skipped, and if an ID occurs twice the later row wins.
    for (const json& row : *rows)
        if (row.is_object() && row.contains("ID") && row["ID"].is_string())
            sizes[row["ID"].get<std::string>()] = row.value("BigTypeInt", kOneCellBrick);
    return sizes;
}

}  // namespace

// Slashes and backslashes fail the character test, and dots are refused at either end and in
// pairs. "stage0001" and "a.b" pass; ".x", "a..b" and "a/b" do not.
bool EditorContent::IsSafeMapName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.' || name.back() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

std::optional<std::string> EditorContent::normalMapName(int number, std::string& why) const {
    const auto doc = readJson(dir_ / "tables" / "StageDataCollection_A.json", why);
    if (!doc) return std::nullopt;
    const auto rows = doc->find("DataArray");
    // The lower bound matters for 0, which would pass the size comparison and then index the row
    // before the first.
    if (rows == doc->end() || !rows->is_array() || number < 1 || static_cast<std::size_t>(number) > rows->size()) {
        why = "the stage table has no stage " + std::to_string(number);
        return std::nullopt;
    }
    // A stage is found by its position in the table, stage 1 being the first row; no ID in the row
    // is consulted.
    const json& row = (*rows)[static_cast<std::size_t>(number - 1)];
    if (!row.is_object() || !row.contains("MapFilePath") || !row["MapFilePath"].is_string()) {
        why = "stage " + std::to_string(number) + " names no map";
        return std::nullopt;
    }
    return row["MapFilePath"].get<std::string>();
}

EditorContent::Answer EditorContent::NormalStage(int number) const {
    std::string why;
    const auto name = normalMapName(number, why);
    if (!name) return {std::nullopt, Fault::NotFound, why};
    if (!IsSafeMapName(*name)) return {std::nullopt, Fault::BadName, "the stage table names the map '" + *name + "'"};
    char stageID[32];
    // Pads to at least four digits: 12 gives "stage0012" and 12345 gives "stage12345". The buffer
    // has room for any int.
    std::snprintf(stageID, sizeof stageID, "stage%04d", number);
    return fromFile(dir_ / "maps" / "MapData" / (*name + ".txt"), stageID);
}

EditorContent::Answer EditorContent::RescueLevel(const std::string& mapName) const {
    if (!IsSafeMapName(mapName)) return {std::nullopt, Fault::BadName, "'" + mapName + "' is not a map name"};
    // The empty stage ID makes fromFile keep the one from the map itself.
    return fromFile(dir_ / "maps" / "RescueMapData" / (mapName + ".txt"), {});
}

EditorContent::Answer EditorContent::fromFile(const fs::path& file, const std::string& stageID) const {
    std::error_code ec;
    // With the error code argument a file system error gives false, not an exception, and so ends
    // as NotFound too.
    if (!fs::is_regular_file(file, ec)) return {std::nullopt, Fault::NotFound, "no map " + file.filename().string()};
    MapGrid grid;
    try {
        grid = MapGridParser::ParseFile(file.string(), file.filename().string(), kBoardRows);
    } catch (const std::exception& e) {
        return {std::nullopt, Fault::BadMap, e.what()};
    }
    const std::map<std::string, int> sizes = brickSizes(dir_);
    const int columns = MapGrid::kColumns;
    // One item per board cell, stored row by row from the bottom: column c of row r is at r *
    // columns + c. Items that no brick reaches keep their default values apart from the index.
    std::vector<TrelixEditor::GridItemData> items(static_cast<std::size_t>(columns * grid.rows));
    for (std::size_t i = 0; i < items.size(); ++i) items[i].DataObjectIndex = static_cast<std::int32_t>(i);
    for (const MapGrid::Cell& cell : grid.cells) {
        const auto found = sizes.find(cell.dataId);
        const int size = found == sizes.end() ? kOneCellBrick : found->second;
        // Size 23 is 2 columns by 3 rows: anchored at column 4, row 5, it fills columns 4 to 5 and
        // rows 5 to 7, so bricks extend right and upward. A digit of 0 counts as 1.
        const int width = std::max(1, size / 10), height = std::max(1, size % 10);
        for (int dc = 0; dc < width; ++dc) {
            for (int dr = 0; dr < height; ++dr) {
                const int c = cell.column + dc, r = cell.row + dr;
                // Parts beyond the board are dropped. Without the column test, column 11 would
                // land in column 0 of the row above.
                if (c >= columns || r >= grid.rows) continue;
                TrelixEditor::GridItemData& item = items[static_cast<std::size_t>(r * columns + c)];
                // Where bricks overlap, the one later in grid.cells wins. The cells marked "+" are
                // not consulted; coverage follows from the size alone.
                item.DataID = cell.dataId;
                item.HealthPoint = cell.healthPoint;
                item.ColorID = cell.colorId;
                // One-cell bricks are not marked as anchors; a bigger brick is marked only at the
                // cell the map names.
                item.BigAnchor = size != kOneCellBrick && dc == 0 && dr == 0 ? 1 : 0;
            }
        }
    }
    TrelixEditor::StageInfoData stage;
    stage.DataID = stageID.empty() ? grid.stageId : stageID;
    stage.TheGridItemDataCollection.emplace();
    stage.TheGridItemDataCollection->TheGridItemDatas = std::move(items);
    return {std::move(stage), Fault::None, {}};
}
