/*
 * Reads all the data tables of a content folder and refuses the set at the first broken rule. Load
 * runs Read, which fills files_, and then one check per table or table pair, each fetching its
 * JSON through File. Besides validating, the checks fill the brick and colour lookups and gather
 * map and text-key references in mapRefs_ and locRefs_. The helpers Int, Str and Array read an
 * absent or null member as 0, empty text or an empty array, so a required value needs its own test
 * in the check.
 */
#include "ContentTables.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ContentError.h"

namespace {

using nlohmann::json;

// One table to load. The stem gives both names: StageDataCollection_A becomes the file
// tables/StageDataCollection_A.json and the resource Data/StageDataCollection_A. The two stage
// variants share asset and type, so only the stem tells them apart.
struct TableSpec {
    const char* asset;
    const char* type;
    const char* stem;
};

// Every table the data manager loads, in its loading order.
constexpr TableSpec kTables[] = {
    {"RawDataBlockCollection", "BlockDataCollection", "BlockDataCollection"},
    {"RawDataBlockColorCollection", "BlockColorDataCollection", "BlockColorDataCollection"},
    {"RawDataBallCollection", "BallDataCollection", "BallDataCollection"},
    {"RawDataGameSettingCollection", "GameSettingDataCollection", "GameSettingDataCollection"},
    {"RawDataStageCollection", "StageDataCollection", "StageDataCollection_A"},
    {"RawDataStageCollection", "StageDataCollection", "StageDataCollection_B"},
    {"RawDataInfinityStageCollection", "InfinityStageDataCollection", "InfinityStageDataCollection"},
    {"RawDataStageRescueCollection", "StageRescueDataCollection", "StageRescueDataCollection"},
    {"RawDataMarketCollection", "MarketDataCollection", "MarketDataCollection"},
    {"RawDataUnifiedRewardCollection", "UnifiedRewardDataCollection", "UnifiedRewardDataCollection"},
    {"RawDataItemCollection", "ItemDataCollection", "ItemDataCollection"},
    {"RawDataDailyRewardCollection", "DailyRewardDataCollection", "DailyRewardDataCollection"},
};

// The in-play item slots: slot k holds this item, and its row position is k (its effect).
const std::vector<std::string> kItemSlots = {"ITM004", "ITM001", "ITM002", "ITM003"};

// The last Infinity range must reach this turn; ending exactly on it is enough.
constexpr int kInfinityMinTurns = 2000;

// Builds the row prefix of error messages, such as "tables/BallDataCollection.json: DataArray[3]".
std::string RowWhere(const std::string& file, const std::string& array, std::size_t index) {
    return file + ": " + array + "[" + std::to_string(index) + "]";
}

// Zero can mean either a written 0 or no member at all, so callers that need a value test its
// range. A number written as 1.0 is a float to the JSON library and is refused.
long long Int(const json& row, const char* member, const std::string& where) {
    // Needed because find on a non-object just returns end(), which would let a stray number or
    // string pass as a row of defaults.
    if (!row.is_object()) throw ContentError(where, "is not an object");
    const auto it = row.find(member);
    if (it == row.end() || it->is_null()) return 0;
    if (!it->is_number_integer()) throw ContentError(where, std::string(member) + " is not an integer");
    return it->get<long long>();
}

// Callers cannot tell a missing text from an empty one; both come back empty.
std::string Str(const json& row, const char* member, const std::string& where) {
    if (!row.is_object()) throw ContentError(where, "is not an object");
    const auto it = row.find(member);
    if (it == row.end() || it->is_null()) return {};
    if (!it->is_string()) throw ContentError(where, std::string(member) + " is not a string");
    return it->get<std::string>();
}

// Returns a reference into the given table, so the table must stay alive while it is used. The
// static empty array gives absent members something lasting to refer to.
const json& Array(const json& table, const char* member, const std::string& file) {
    static const json kEmpty = json::array();
    const auto it = table.find(member);
    if (it == table.end() || it->is_null()) return kEmpty;
    if (!it->is_array()) throw ContentError(file, std::string(member) + " is not an array");
    return *it;
}

// Rows of a table's DataArray: DataIndex is the position, IDs are present and unique.
void CheckRows(const json& rows, const std::string& file, const char* array, bool needId = true) {
    // Maps each ID to the row that first used it, so that a duplicate can be reported with both
    // positions.
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(file, array, i);
        // A missing DataIndex reads as 0 and therefore passes on row 0 but fails on every later
        // row.
        if (Int(rows[i], "DataIndex", where) != static_cast<long long>(i))
            throw ContentError(where, "DataIndex is " + std::to_string(Int(rows[i], "DataIndex", where)) +
                                          ", expected its position " + std::to_string(i));
        // Without needId only the positions are checked.
        if (!needId) continue;
        const std::string id = Str(rows[i], "ID", where);
        if (id.empty()) throw ContentError(where, "has no ID");
        const auto [it, fresh] = seen.emplace(id, i);
        if (!fresh) throw ContentError(where, "duplicate ID \"" + id + "\" (also at " + std::to_string(it->second) + ")");
    }
}

}  // namespace

// Read must come first, since File finds nothing before it. CheckItems precedes the reward checks,
// so the IDs they get from ItemIds come from rows already known to have unique, non-empty IDs.
ContentTables ContentTables::Load(const std::string& contentDir) {
    ContentTables t;
    t.Read(contentDir);
    t.CheckBlocks();
    t.CheckColors();
    t.CheckBalls();
    t.CheckItems();
    t.CheckStages();
    t.CheckInfinity();
    t.CheckRescue();
    t.CheckMarket();
    t.CheckRewards();
    t.CheckDaily();
    t.CheckSettings();
    return t;
}

void ContentTables::Read(const std::string& contentDir) {
    for (const auto& spec : kTables) {
        TableFile f{spec.asset, spec.type, std::string("Data/") + spec.stem, std::string("tables/") + spec.stem + ".json", {}};
        std::ifstream in(std::filesystem::path(contentDir) / f.file, std::ios::binary);
        if (!in) throw ContentError(f.file, "is missing");
        // Converts the library's parse error into a ContentError, so callers handle one error type
        // and see the file's name.
        try {
            in >> f.json;
        } catch (const json::exception& e) {
            throw ContentError(f.file, std::string("is not valid JSON: ") + e.what());
        }
        // The checks look up members by name, so an array or plain value at the top level is
        // refused here.
        if (!f.json.is_object()) throw ContentError(f.file, "is not a JSON object");
        files_.push_back(std::move(f));
    }
}

// The reference points into files_, which only Read extends, so it stays valid throughout the
// checks.
const ContentTables::TableFile& ContentTables::File(const std::string& stem) const {
    for (const auto& f : files_)
        if (f.resource == "Data/" + stem) return f;
    throw ContentError("tables/" + stem + ".json", "is missing");
}

// Returns null for an unknown ID. Otherwise the pointer leads into this object's own map and must
// not outlive it.
const ContentTables::BlockKind* ContentTables::FindBlock(const std::string& id) const {
    const auto it = blocks_.find(id);
    return it == blocks_.end() ? nullptr : &it->second;
}

// Remembers a text key with the place that names it, for example "tables/BlockDataCollection.json:
// DataArray[0] NameLoc". A row without a key is skipped, not refused.
void ContentTables::AddLoc(const json& row, const std::string& member, const std::string& where) {
    const std::string key = Str(row, member.c_str(), where);
    if (!key.empty()) locRefs_.push_back({key, where + " " + member});
}

void ContentTables::CheckBlocks() {
    const auto& f = File("BlockDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    // Also protects the look at rows[0] at the end of this method.
    if (rows.empty()) throw ContentError(f.file, "has no brick kinds");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        BlockKind k;
        k.bigType = static_cast<int>(Int(rows[i], "BigTypeInt", where));
        k.itemType = static_cast<int>(Int(rows[i], "ItemTypeInt", where));
        k.actionType = static_cast<int>(Int(rows[i], "ActionTypeInt", where));
        // Both digits must be 1 to 9: 21 is two wide and one high, while 10 has no height and 110
        // gives a width of 11. A missing size reads as 0 and fails too.
        if (k.bigType / 10 < 1 || k.bigType / 10 > 9 || k.bigType % 10 < 1)
            throw ContentError(where, "BigTypeInt " + std::to_string(k.bigType) + " is not a size (width x 10 + height)");
        if (Str(rows[i], "ResourcePath", where).empty()) throw ContentError(where, "has no ResourcePath");
        AddLoc(rows[i], "NameLoc", where);
        // CheckRows has proved the IDs unique, so no entry is overwritten.
        blocks_[Str(rows[i], "ID", where)] = k;
    }
    // The random-laser item creates these bricks.
    for (const char* id : {"BLK029", "BLK030", "BLK032", "BLK033"})
        if (!FindBlock(id)) throw ContentError(f.file, std::string("has no brick \"") + id + "\" (used by the laser item)");
    const auto& first = blocks_.at(Str(rows[0], "ID", f.file));
    if (first.bigType != 11 || first.itemType != 0 || first.actionType != 0)
        throw ContentError(RowWhere(f.file, "DataArray", 0), "must be a plain one-cell brick (the menu preview uses it)");
}

void ContentTables::CheckColors() {
    const auto& f = File("BlockColorDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        colors_.insert(Str(rows[i], "ID", where));
        AddLoc(rows[i], "NameLoc", where);
    }
    // An empty colour table fails here as well.
    if (!HasColor("BKC001")) throw ContentError(f.file, "has no colour \"BKC001\"");
}

void ContentTables::CheckBalls() {
    const auto& f = File("BallDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    bool hasDefault = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        hasDefault = hasDefault || Str(rows[i], "ID", where) == "BAL001";
        // A price of 0 is accepted, and so is a row without one.
        if (Int(rows[i], "Price", where) < 0) throw ContentError(where, "has a negative Price");
    }
    if (!hasDefault) throw ContentError(f.file, "has no ball \"BAL001\" (the ball of a new player)");
    const auto& raw = Array(f.json, "RawIndices", f.file);
    // The sizes must agree before the loop compares values; together they allow only the identity
    // list, so three balls need exactly [0, 1, 2].
    if (raw.size() != rows.size()) throw ContentError(f.file, "RawIndices must list every ball row");
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (!raw[i].is_number_integer() || raw[i].get<long long>() != static_cast<long long>(i))
            throw ContentError(f.file, "RawIndices[" + std::to_string(i) + "] must be " + std::to_string(i));
}

// Covers all rows of DataArray, not just the four slot items. The set is built from the table
// again on each call.
std::set<std::string> ContentTables::ItemIds() const {
    std::set<std::string> ids;
    const auto& f = File("ItemDataCollection");
    for (const auto& row : Array(f.json, "DataArray", f.file)) ids.insert(Str(row, "ID", f.file));
    return ids;
}

void ContentTables::CheckItems() {
    const auto& f = File("ItemDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    const auto& inventory = Array(f.json, "InventoryArray", f.file);
    // The loop indexes kItemSlots by inventory position, so the sizes must match first.
    if (inventory.size() != kItemSlots.size())
        throw ContentError(f.file, "InventoryArray must hold the four slot items");
    for (std::size_t k = 0; k < inventory.size(); ++k) {
        const std::string where = RowWhere(f.file, "InventoryArray", k);
        if (Str(inventory[k], "ID", where) != kItemSlots[k])
            throw ContentError(where, "must be item \"" + kItemSlots[k] + "\" (slot order)");
        if (Int(inventory[k], "DataIndex", where) != static_cast<long long>(k) ||
            Int(inventory[k], "InventoryDataIndex", where) != static_cast<long long>(k))
            throw ContentError(where, "DataIndex and InventoryDataIndex must be the slot " + std::to_string(k));
        // The slot rows are full copies of the first DataArray rows, so an edit to one must be
        // made in the other. The size test comes first to keep rows[k] in range.
        if (k >= rows.size() || rows[k] != inventory[k])
            throw ContentError(where, "must equal DataArray[" + std::to_string(k) + "]");
        if (Int(inventory[k], "Price", where) <= 0 || Int(inventory[k], "Price_12", where) <= 0)
            throw ContentError(where, "needs both gold prices");
    }
    // Names are taken from DataArray alone; the inventory rows equal its first rows and would add
    // the same keys twice.
    for (std::size_t i = 0; i < rows.size(); ++i) AddLoc(rows[i], "NameLoc", RowWhere(f.file, "DataArray", i));
}

void ContentTables::CheckStages() {
    const auto& a = File("StageDataCollection_A");
    const auto& b = File("StageDataCollection_B");
    const auto& rowsA = Array(a.json, "DataArray", a.file);
    const auto& rowsB = Array(b.json, "DataArray", b.file);
    if (rowsA.empty()) throw ContentError(a.file, "has no stages");
    // Equal lengths make rowsA[i] valid for each row of variant B in the loop below.
    if (rowsA.size() != rowsB.size()) throw ContentError(b.file, "must have as many stages as variant A");
    for (const auto* f : {&a, &b}) {
        const auto& rows = Array(f->json, "DataArray", f->file);
        CheckRows(rows, f->file, "DataArray");
        const bool variantB = f == &b;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::string where = RowWhere(f->file, "DataArray", i);
            if (Int(rows[i], "BallCount", where) < 1) throw ContentError(where, "BallCount must be at least 1");
            // Star3Score must be strictly higher: 100 and 200 pass, 100 and 100 do not. A missing
            // score reads as 0 and fails.
            const auto star2 = Int(rows[i], "Star2Score", where);
            if (star2 < 1 || Int(rows[i], "Star3Score", where) <= star2)
                throw ContentError(where, "needs 0 < Star2Score < Star3Score");
            if (variantB && Str(rows[i], "ID", where) != Str(rowsA[i], "ID", where))
                throw ContentError(where, "ID must match variant A (progress is kept by stage)");
            // The final 0 stands where CheckInfinity puts the number of turns in a range.
            mapRefs_.push_back({variantB ? "MapData_B" : "MapData", variantB ? "MapData" : "",
                                Str(rows[i], "MapFilePath", where), where, 0});
        }
    }
}

void ContentTables::CheckInfinity() {
    const auto& f = File("InfinityStageDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    // The turn the next row has to start on. If row 0 covers 1 to 50, this becomes 51, so a gap or
    // an overlap shows up as a wrong TurnMin.
    long long next = 1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        const auto lo = Int(rows[i], "TurnMin", where);
        const auto hi = Int(rows[i], "TurnMax", where);
        if (lo != next) throw ContentError(where, "TurnMin must be " + std::to_string(next) + " (ranges follow each other from turn 1)");
        // Equal bounds are allowed and give a range of one turn.
        if (hi < lo) throw ContentError(where, "TurnMax is below TurnMin");
        next = hi + 1;
        // Both ends belong to the range, hence the + 1: turns 1 to 50 are recorded as 50.
        mapRefs_.push_back({"InfinityMapData", "", Str(rows[i], "MapFilePath", where), where, static_cast<int>(hi - lo + 1)});
    }
    // next is one past the last covered turn. An empty table leaves it at 1, so the end is 0 and
    // the test fails.
    if (next - 1 < kInfinityMinTurns)
        throw ContentError(f.file, "turn ranges end at " + std::to_string(next - 1) + ", below " + std::to_string(kInfinityMinTurns));
}

void ContentTables::CheckRescue() {
    const auto& f = File("StageRescueDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        if (Int(rows[i], "BallCount", where) < 1) throw ContentError(where, "BallCount must be at least 1");
        mapRefs_.push_back({"RescueMapData", "", Str(rows[i], "MapFilePath", where), where, 0});
    }
    const auto& levels = Array(f.json, "DataIndicesByLevelInt", f.file);
    if (levels.empty()) throw ContentError(f.file, "DataIndicesByLevelInt has no levels");
    // Counts how often each row is named by the level lists.
    std::vector<int> listed(rows.size(), 0);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        const std::string where = f.file + ": DataIndicesByLevelInt[" + std::to_string(level) + "]";
        if (!levels[level].is_array() || levels[level].empty()) throw ContentError(where, "must list at least one row");
        for (const auto& idx : levels[level]) {
            // The type is tested before the value is read and the range before the row is indexed,
            // so a bad entry ends in a ContentError.
            if (!idx.is_number_integer() || idx.get<long long>() < 0 || idx.get<long long>() >= static_cast<long long>(rows.size()))
                throw ContentError(where, "names a row that does not exist");
            const auto r = idx.get<std::size_t>();
            // List positions start at 0 and LevelInt at 1, so the list at position 0 may name only
            // rows of level 1.
            if (Int(rows[r], "LevelInt", where) != static_cast<long long>(level + 1))
                throw ContentError(where, "row " + std::to_string(r) + " has LevelInt " + std::to_string(Int(rows[r], "LevelInt", where)));
            ++listed[r];
        }
    }
    // A count of 0 is a row no level offers. A higher count is a repeat within one list, since the
    // LevelInt test rules out a second level.
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (listed[r] != 1) throw ContentError(RowWhere(f.file, "DataArray", r), "must be listed under exactly one level");
}

void ContentTables::CheckMarket() {
    const auto& f = File("MarketDataCollection");
    CheckRows(Array(f.json, "DataArray", f.file), f.file, "DataArray");
    const auto& gold = Array(f.json, "GoldTypeArray", f.file);
    if (gold.empty()) throw ContentError(f.file, "GoldTypeArray needs the free-gold row");
    const std::string where = RowWhere(f.file, "GoldTypeArray", 0);
    // Only the first gold row is held to this. A missing CostType or RewardQuantity reads as 0 and
    // is refused.
    if (Int(gold[0], "CostType", where) != 2 || Int(gold[0], "RewardQuantity", where) <= 0)
        throw ContentError(where, "the free-gold row must cost an ad (CostType 2) and grant gold");
}

// CustomData is JSON stored inside a string, so it is parsed a second time here. A valid text is
// {"gold": 100, "ITM001": 2}. Used for both unified and daily rewards.
void ContentTables::CheckRewardText(const json& row, const std::string& where) const {
    const std::string text = Str(row, "CustomData", where);
    json reward;
    try {
        // A row without CustomData arrives as empty text, which the parser rejects, so it is
        // reported as not being JSON.
        reward = json::parse(text);
    } catch (const json::exception&) {
        throw ContentError(where, "CustomData is not JSON");
    }
    if (!reward.is_object() || reward.empty()) throw ContentError(where, "CustomData must be a JSON object of rewards");
    const auto items = ItemIds();
    for (const auto& [key, amount] : reward.items()) {
        // rfind with position 0 tests the prefix. An item must both start with "ITM" and exist in
        // the item table.
        if (key != "gold" && !(key.rfind("ITM", 0) == 0 && items.count(key)))
            throw ContentError(where, "CustomData names an unknown reward \"" + key + "\"");
        // Refuses 0, negative amounts and fractions such as 1.5.
        if (!amount.is_number_integer() || amount.get<long long>() <= 0)
            throw ContentError(where, "CustomData amount of \"" + key + "\" must be a positive whole number");
    }
}

void ContentTables::CheckRewards() {
    const auto& f = File("UnifiedRewardDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = RowWhere(f.file, "DataArray", i);
        const auto method = Int(rows[i], "ObtainMethod", where);
        if (method != 2 && method != 6) throw ContentError(where, "ObtainMethod must be 2 (ad) or 6 (free)");
        CheckRewardText(rows[i], where);
    }
    const auto it = f.json.find("DataIndicesDict");
    if (it == f.json.end() || !it->is_object()) throw ContentError(f.file, "DataIndicesDict is missing");
    const auto& dict = *it;
    for (const char* category : {"0", "1", "2"}) {
        // contains has to come first: reading a missing key of a const JSON object with [] is
        // undefined.
        if (!dict.contains(category) || !dict[category].is_array() || dict[category].empty())
            throw ContentError(f.file, std::string("DataIndicesDict has no steps for category ") + category);
    }
    // Categories 1 and 2 must be equally long; category 0 may have any length above zero.
    if (dict["1"].size() != dict["2"].size()) throw ContentError(f.file, "both star-pass rows need one reward per tier");
    // Goes through all categories present, not just the three required ones.
    for (const auto& [category, list] : dict.items()) {
        for (const auto& idx : list) {
            const std::string where = f.file + ": DataIndicesDict[" + category + "]";
            if (!idx.is_number_integer() || idx.get<long long>() < 0 || idx.get<long long>() >= static_cast<long long>(rows.size()))
                throw ContentError(where, "names a row that does not exist");
            // Dictionary keys are text, so the row's number is converted before comparing: a row
            // under "1" needs Category 1. A row without the member counts as category 0.
            if (std::to_string(Int(rows[idx.get<std::size_t>()], "Category", where)) != category)
                throw ContentError(where, "row " + idx.dump() + " is of another category");
        }
    }
}

void ContentTables::CheckDaily() {
    const auto& f = File("DailyRewardDataCollection");
    const auto& rows = Array(f.json, "DataArray", f.file);
    CheckRows(rows, f.file, "DataArray");
    if (rows.size() != 7) throw ContentError(f.file, "needs one row per day of the week (7)");
    // CheckRows has already tied each row to its position, so the seven rewards have a fixed
    // order.
    for (std::size_t i = 0; i < rows.size(); ++i) CheckRewardText(rows[i], RowWhere(f.file, "DataArray", i));
}

// Requires only that the settings object exists; its members are not examined.
void ContentTables::CheckSettings() {
    const auto& f = File("GameSettingDataCollection");
    if (!f.json.contains("DataSingle") || !f.json["DataSingle"].is_object())
        throw ContentError(f.file, "DataSingle is missing");
}
