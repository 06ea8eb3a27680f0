/*
 * Turns the content sources into encoded records and a manifest, checking them against each other
 * on the way. Build::Run loads tables and texts, checks text keys, builds the maps and then checks
 * the tables' references to them, because that needs the finished row counts. Encoded files gather
 * in outputs_ and reach the disk at the end, after the other assets are placed. A fault anywhere
 * is thrown and ends the build; RunContentBuild turns it into one line on stderr and exit status
 * 1.
 */
#include "ContentBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentAssets.h"
#include "ContentError.h"
#include "ContentKeyScan.h"
#include "ContentMapBuilder.h"
#include "ContentTables.h"
#include "ContentTexts.h"
#include "MapGridParser.h"
#include "data/RecordJson.h"

namespace fs = std::filesystem;

namespace {

using nlohmann::json;
using Mode = ContentMapBuilder::Mode;

struct MapFolder {
    const char* folder;  // content/maps/<folder> and the resource folder of the built maps
    Mode mode;
};

// Write keeps its own list of these folders to clear. A folder added here must be added there as
// well, or maps deleted from the content would linger in the output.
constexpr MapFolder kMapFolders[] = {
    {"MapData", Mode::Normal},
    {"MapData_B", Mode::Normal},
    {"InfinityMapData", Mode::Infinity},
    {"RescueMapData", Mode::Rescue},
};

// One file of the assets folder, held until every check has passed.
struct Output {
    std::string resource;  // e.g. "MapData/stage0001"; written as <resource>.bin
    std::vector<std::uint8_t> bytes;
};

struct BuiltMap {
    // Kept after encoding so that CheckMapReferences can compare it with the rows a table needs.
    int rows = 0;
};

// The `where` text names the source file in the fault, since the encoder is given just the type
// and the JSON.
std::vector<std::uint8_t> Encode(const std::string& type, const json& j, bool framed, const std::string& where) {
    auto result = Trelix6::EncodeRecordJson(type, j, framed);
    if (!result.ok) throw ContentError(where, "cannot be encoded as " + type + ": " + result.error);
    // The bytes are a member of a local, which return would copy without the move.
    return std::move(result.bytes);
}

class Build {
public:
    Build(std::string contentDir, std::string outDir, std::string sourceDir)
        : content_(std::move(contentDir)), out_(std::move(outDir)), source_(std::move(sourceDir)) {}

    void Run() {
        // Tables and texts come first because the steps below all look things up in them.
        const auto tables = ContentTables::Load(content_);
        const auto texts = ContentTexts::Load(content_);
        texts.CheckRequired(content_);
        for (const auto& ref : tables.LocReferences())
            if (!texts.Has(ref.key)) throw ContentError(ref.where, "names the text key \"" + ref.key + "\", missing from " + ContentTexts::kFile);
        texts.CheckUses(ContentKeyScan::Scenes(content_));
        if (!source_.empty()) texts.CheckUses(ContentKeyScan::Sources(source_));
        // Must come before CheckMapReferences, which reads the maps_ that this fills.
        BuildMaps(tables);
        CheckMapReferences(tables);
        // Tables are encoded unframed, while the stage maps in BuildMap are framed.
        for (const auto& f : tables.Files()) outputs_.push_back({f.resource, Encode(f.type, f.json, false, f.file)});
        outputs_.push_back({"Data/LocalizationDataCollection",
                            Encode("LocalizationDataCollection", texts.CollectionJson(), false, ContentTexts::kFile)});
        // The manifest is written last, so a build that stops short leaves none behind.
        ContentAssets::Place(content_, out_);
        Write(Manifest(tables));
    }

private:
    void BuildMaps(const ContentTables& tables) {
        for (const auto& folder : kMapFolders) {
            const fs::path dir = fs::path(content_) / "maps" / folder.folder;
            // A missing folder is no fault in itself; a table that names a map in it is caught by
            // CheckMapReferences.
            if (!fs::is_directory(dir)) continue;
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
            // Directory order is unspecified, so sorting keeps the first reported fault and the
            // output order the same from run to run.
            std::sort(files.begin(), files.end());
            for (const auto& file : files) BuildMap(file, folder, tables);
        }
    }

    // For example, maps/MapData/stage0001.txt becomes the resource "MapData/stage0001" and is
    // shown in faults by its path under maps/.
    void BuildMap(const fs::path& file, const MapFolder& folder, const ContentTables& tables) {
        const std::string name = file.stem().string();
        const std::string display = std::string("maps/") + folder.folder + "/" + file.filename().string();
        // Infinity maps may have any number of rows; the other modes must fill at least the board.
        const int minRows = folder.mode == Mode::Infinity ? 0 : ContentMapBuilder::kBoardRows;
        const MapGrid grid = MapGridParser::ParseFile(file.string(), display, minRows);
        const json map = ContentMapBuilder::Build(grid, folder.mode, tables);
        outputs_.push_back({std::string(folder.folder) + "/" + name, Encode("StageMapData", map, true, display)});
        maps_[folder.folder][name] = {grid.rows};
    }

    // Returns null when either the folder or the name is unknown. It uses find because operator[]
    // would insert an empty entry and cannot be called on a const map.
    const BuiltMap* FindMap(const std::string& folder, const std::string& name) const {
        const auto f = maps_.find(folder);
        if (f == maps_.end()) return nullptr;
        const auto m = f->second.find(name);
        return m == f->second.end() ? nullptr : &m->second;
    }

    void CheckMapReferences(const ContentTables& tables) const {
        for (const auto& ref : tables.MapReferences()) {
            const BuiltMap* map = FindMap(ref.folder, ref.name);
            // The fallback folder is tried when the map is absent, not when it is too short. A
            // short map in the first folder is therefore a fault even if the fallback holds a
            // longer one.
            if (!map && !ref.fallbackFolder.empty()) map = FindMap(ref.fallbackFolder, ref.name);
            if (!map)
                throw ContentError(ref.where, "map \"" + ref.name + "\" is missing: no maps/" + ref.folder + "/" + ref.name + ".txt");
            // Equal counts pass: a range that needs 40 rows accepts a map of 40 and rejects one of
            // 39.
            if (map->rows < ref.requiredRows)
                throw ContentError(ref.where, "map \"" + ref.name + "\" has " + std::to_string(map->rows) + " rows, the turn range needs " +
                                                  std::to_string(ref.requiredRows));
        }
    }

    json Manifest(const ContentTables& tables) const {
        json tablesJson = json::object();
        for (const auto& f : tables.Files()) {
            // Several files can share this asset, so it becomes a list; push_back turns the still
            // empty entry into an array. Other assets hold one path, and a second file of the same
            // asset would replace the first.
            if (f.asset == std::string("RawDataStageCollection")) tablesJson[f.asset].push_back(f.resource);
            else tablesJson[f.asset] = f.resource;
        }
        tablesJson["RawDataLocalizationCollection"] = "Data/LocalizationDataCollection";
        json maps = json::object();
        for (const auto& folder : kMapFolders) {
            // Starting from an empty array gives each folder an entry even when it has no maps.
            // The names come out sorted, as maps_ is an ordered map.
            json names = json::array();
            if (const auto it = maps_.find(folder.folder); it != maps_.end())
                for (const auto& [name, built] : it->second) names.push_back(name);
            maps[folder.folder] = names;
        }
        return {{"tables", tablesJson}, {"maps", maps}};
    }

    // Replaces the built data folders of the assets folder; other folders are left alone.
    void Write(const json& manifest) const {
        const fs::path out(out_);
        std::error_code ec;
        // Clearing the folders first drops files whose source is gone, and the old manifest goes
        // with Data before new files are written.
        for (const char* folder : {"Data", "MapData", "MapData_B", "InfinityMapData", "RescueMapData"}) fs::remove_all(out / folder, ec);
        for (const auto& o : outputs_) WriteFile(out / (o.resource + ".bin"), std::string(o.bytes.begin(), o.bytes.end()));
        WriteFile(out / "Data" / "manifest.json", manifest.dump(2) + "\n");
    }

    static void WriteFile(const fs::path& path, const std::string& bytes) {
        std::error_code ec;
        // The folders were just removed, so each file creates its parent again. If that fails, the
        // stream cannot open and the check below reports it.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f) throw ContentError(path.string(), "cannot be written");
    }

    std::string content_;
    std::string out_;
    std::string source_;  // the game's code, or empty to leave its keys unchecked
    std::vector<Output> outputs_;
    std::map<std::string, std::map<std::string, BuiltMap>> maps_;
};

}  // namespace

int RunContentBuild(const std::string& contentDir, const std::string& outDir, const std::string& sourceDir) {
    try {
        Build(contentDir, outDir, sourceDir).Run();
        return 0;
    } catch (const ContentError& e) {
        std::cerr << "trelix-data build: " << e.what() << "\n";
    } catch (const std::exception& e) {
        // Takes faults that are not ContentError, such as the filesystem_error a directory
        // iterator throws.
        std::cerr << "trelix-data build: " << e.what() << "\n";
    }
    return 1;
}
