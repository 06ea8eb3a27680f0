#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The static tables of the content folder (tables/*.json), read and checked: row positions,
// unique IDs, the references between tables, the item slot order, the rescue level lists, the
// reward descriptions and the Infinity turn ranges.
class ContentTables {
public:
    struct TableFile {
        std::string asset;     // the data manager's asset member the table fills
        std::string type;      // collection record type
        std::string resource;  // resource path of the built table, e.g. "Data/BlockDataCollection"
        std::string file;      // source, relative to the content folder
        nlohmann::json json;
    };
    struct BlockKind {
        int bigType = 11;
        int itemType = 0;
        int actionType = 0;
    };
    // A map that a table row names: folder (resource folder), name, who names it, and for
    // Infinity rows the number of rows the map must have.
    struct MapReference {
        std::string folder;
        std::string fallbackFolder;  // searched when folder has no such map ("MapData" for variant B)
        std::string name;
        std::string where;
        int requiredRows = 0;
    };
    struct LocReference {
        std::string key;
        std::string where;
    };

    // Reads and checks every table; throws ContentError on the first fault.
    static ContentTables Load(const std::string& contentDir);

    const std::vector<TableFile>& Files() const { return files_; }
    const BlockKind* FindBlock(const std::string& id) const;
    bool HasColor(const std::string& id) const { return colors_.count(id) != 0; }
    const std::vector<MapReference>& MapReferences() const { return mapRefs_; }
    const std::vector<LocReference>& LocReferences() const { return locRefs_; }

private:
    void Read(const std::string& contentDir);
    void CheckBlocks();
    void CheckColors();
    void CheckBalls();
    void CheckItems();
    void CheckStages();
    void CheckInfinity();
    void CheckRescue();
    void CheckMarket();
    void CheckRewards();
    void CheckDaily();
    void CheckSettings();

    const TableFile& File(const std::string& stem) const;
    std::set<std::string> ItemIds() const;
    void CheckRewardText(const nlohmann::json& row, const std::string& where) const;
    void AddLoc(const nlohmann::json& row, const std::string& member, const std::string& where);

    std::vector<TableFile> files_;
    std::map<std::string, BlockKind> blocks_;
    std::set<std::string> colors_;
    std::vector<MapReference> mapRefs_;
    std::vector<LocReference> locRefs_;
};
