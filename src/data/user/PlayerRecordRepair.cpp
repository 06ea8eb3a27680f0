/*
 * Builds the record of a new player and brings stored records into a shape that later code can
 * index. A stored record goes through RepairMissing, which creates absent parts, then Upgrade,
 * which converts old data, then Map, which rebuilds lookups, pads lists and corrects ranges. That
 * order matters because Upgrade converts only when personal and service data exist. The steps
 * change the record in place, and the repairs report what they did as lines of text.
 */
#include "data/user/PlayerRecordRepair.h"

#include <algorithm>

#include "data/user/UnifiedInventoryAccess.h"
#include "framework/randomize/Selector.h"

namespace Trelix6 {

namespace {

using Kind = UnifiedInventoryItemType;
using Access = UnifiedInventoryAccess;

constexpr Kind kListKinds[] = {Kind::Currency, Kind::BallInventory, Kind::GameItem, Kind::Log};
constexpr int kCurrencyCount = 2;  // Gold, Star

// Only Infinity starts with counters. The other modes get a map that is present but empty, which
// differs from a nil map.
OrderedDictionary<std::string, std::int32_t> ModeDefaults(GameModeType mode) {
    OrderedDictionary<std::string, std::int32_t> map;
    if (mode == GameModeType::Infinity) {
        map.add("BestScore", 0);
        map.add("BestTurn", 0);
    }
    return map;
}

std::string KindName(Kind kind) {
    switch (kind) {
        case Kind::Currency: return "Currency";
        case Kind::Log: return "Log";
        case Kind::BallInventory: return "BallInventory";
        case Kind::GameItem: return "GameItem";
    }
    // Reached by a value outside the four enumerators; the number still makes a usable note.
    return std::to_string(static_cast<int>(kind));
}

// Works from the outside in: the inventory, then its dictionary, then the lists, so that each
// level exists before the next is dereferenced.
void RepairInventory(PackedUserData& record, std::vector<std::string>& notes) {
    if (!record.ThePackedUserUnifiedInventory) {
        record.ThePackedUserUnifiedInventory = std::make_shared<PackedUserUnifiedInventory>();
        notes.push_back("no inventory");
    }
    auto& dict = record.ThePackedUserUnifiedInventory->UnifiedInventoryDict;
    if (!dict) {
        dict.emplace();
        notes.push_back("no inventory lists");
    }
    for (Kind kind : kListKinds) {
        // Indexing also adds a kind that is absent, without a list, so a missing key and a nil
        // list take the same repair below.
        auto& list = (*dict)[kind];
        if (!list) {
            list.emplace();
            notes.push_back("no " + KindName(kind) + " list");
        }
        // Erasing from this list would shift positions: with an empty Gold entry removed, Star
        // would move into the place of Gold.
        if (kind == Kind::Currency) continue;
        const auto before = list->size();
        std::erase(*list, nullptr);
        if (list->size() != before) notes.push_back("empty entries in the " + KindName(kind) + " list");
    }
    // Currencies are addressed by position, so an empty entry is replaced where it stands.
    auto& currency = *(*dict)[Kind::Currency];
    for (auto& item : currency) {
        if (item) continue;
        item = Access::MakeItem(Kind::Currency, std::nullopt, 0);
        notes.push_back("an empty currency entry");
    }
    // The size goes into the note before padding changes it. A list of one entry gains one, and a
    // list longer than two is left alone.
    if (static_cast<int>(currency.size()) < kCurrencyCount) {
        notes.push_back("a Currency list of " + std::to_string(currency.size()) + " entries");
        while (static_cast<int>(currency.size()) < kCurrencyCount)
            currency.push_back(Access::MakeItem(Kind::Currency, std::nullopt, 0));
    }
}

void RepairGameModeIntDict(PackedUserData& record, std::vector<std::string>& notes) {
    if (!record.GameModeIntDict) {
        record.GameModeIntDict = PlayerRecordRepair::DefaultGameModeIntDict();
        notes.push_back("no per-mode records");
        // The defaults already cover all three modes, so the loop below would find nothing to add.
        return;
    }
    for (GameModeType mode : {GameModeType::Normal, GameModeType::Infinity, GameModeType::Rescue}) {
        auto& map = (*record.GameModeIntDict)[mode];
        // A map that exists is kept as it is, even when it lacks some of the default keys.
        if (map) continue;
        map = ModeDefaults(mode);
        notes.push_back("no records of game mode " + std::to_string(static_cast<int>(mode)));
    }
}

void RepairStageList(PackedUserData& record, std::vector<std::string>& notes) {
    if (!record.ThePackedUserStageInfo) return;  // the mapping makes it empty
    auto& list = *record.ThePackedUserStageInfo;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]) continue;
        // Entry i belongs to stage i, so an empty entry keeps its place as a fresh record.
        list[i] = std::make_shared<PackedUserStageInfo>();
        list[i]->StageIndex = static_cast<std::int32_t>(i);
        notes.push_back("an empty stage record at position " + std::to_string(i));
    }
}

// Turns a nil list into an empty one and leaves existing entries untouched.
void Ensure(std::optional<std::vector<std::int32_t>>& list) {
    if (!list) list.emplace();
}

}  // namespace

OrderedDictionary<GameModeType, PlayerRecordRepair::ModeIntDict> PlayerRecordRepair::DefaultGameModeIntDict() {
    OrderedDictionary<GameModeType, ModeIntDict> dict;
    for (GameModeType mode : {GameModeType::Normal, GameModeType::Infinity, GameModeType::Rescue})
        dict.add(mode, ModeDefaults(mode));
    return dict;
}

// Assembles the parts first, then runs the same Map as a loaded record, so the star-pass lists and
// rescue arrays are set up in one place. Personal data must be attached before Map, which skips
// those lists without it.
std::shared_ptr<PackedUserData> PlayerRecordRepair::CreateDefault(const ItemDataCollection& items,
                                                                  const std::string& muid, int rescueLevelCount) {
    auto record = std::make_shared<PackedUserData>();

    auto inventory = std::make_shared<PackedUserUnifiedInventory>();
    auto& dict = inventory->UnifiedInventoryDict.emplace();
    // Each list is filled before the next kind is added to the dictionary, so no list reference is
    // used after the dictionary has grown.
    auto& currency = dict[Kind::Currency].emplace();
    currency.push_back(Access::MakeItem(Kind::Currency, std::nullopt, 0));  // Gold
    currency.push_back(Access::MakeItem(Kind::Currency, std::nullopt, 0));  // Star
    dict[Kind::BallInventory].emplace().push_back(Access::MakeItem(Kind::BallInventory, std::string("BAL001"), 0));
    auto& gameItems = dict[Kind::GameItem].emplace();
    // Takes InventoryArray rather than DataArray, so only the rows copied there are given out. A
    // nil array leaves the list empty.
    if (items.InventoryArray)
        for (const auto& row : *items.InventoryArray)
            if (row) gameItems.push_back(Access::MakeItem(Kind::GameItem, row->ID, 3));
    auto& log = dict[Kind::Log].emplace();
    // The A/B variant: 1 when the even dice test fails.
    const std::int64_t variant = Net::Orvane::Randomize::Selector::DiceRandom(0.5f) ? 0 : 1;
    log.push_back(Access::MakeItem(Kind::Log, std::string("ABTestingIndex"), variant));
    log.push_back(Access::MakeItem(Kind::Log, std::string("StageLastTouchIndex"), -1));
    log.push_back(Access::MakeItem(Kind::Log, std::string("SendFirstUserStage0"), 0));
    record->ThePackedUserUnifiedInventory = inventory;

    auto service = std::make_shared<PackedServiceData>();
    service->StatisticsDict.emplace();
    record->ThePackedServiceData = service;

    auto personal = std::make_shared<PackedUserPersonalData>();
    personal->MUID = muid;
    record->ThePackedUserPersonalData = personal;

    record->ThePackedUserStageInfo.emplace();
    record->GameModeIntDict = DefaultGameModeIntDict();
    Map(*record, rescueLevelCount);

    // The results are dereferenced unchecked because both currency entries were pushed above, in
    // the order Gold, Star.
    Access::Currency(*record, UnifiedInventoryCurrencyType::Gold)->Quantity = kDefaultGold;
    Access::Currency(*record, UnifiedInventoryCurrencyType::Star)->Quantity = 0;
    return record;
}

// An empty result means nothing was missing. The muid is used only when personal data has to be
// created; a stored one is kept.
std::vector<std::string> PlayerRecordRepair::RepairMissing(PackedUserData& record, const std::string& muid) {
    std::vector<std::string> notes;
    if (!record.ThePackedServiceData) {
        record.ThePackedServiceData = std::make_shared<PackedServiceData>();
        record.ThePackedServiceData->StatisticsDict.emplace();
        notes.push_back("no service data");
    }
    if (!record.ThePackedUserPersonalData) {
        record.ThePackedUserPersonalData = std::make_shared<PackedUserPersonalData>();
        record.ThePackedUserPersonalData->MUID = muid;
        notes.push_back("no personal data");
    }
    RepairInventory(record, notes);
    RepairGameModeIntDict(record, notes);
    RepairStageList(record, notes);
    return notes;
}

// Any differing version is stamped as current, but only version 1 is converted. The conversion
// replaces statistics and star-pass lists with empty ones and overwrites Star: with
// LastOpenedStageIndex 5, Star becomes 15 and the records at positions 0 to 4 get rank 3.
bool PlayerRecordRepair::Upgrade(PackedUserData& record) {
    if (record.DataVersion == PackedUserData::kCurrentDataVersion) return false;
    if (record.DataVersion == 1 && record.ThePackedUserPersonalData && record.ThePackedServiceData) {
        auto& personal = *record.ThePackedUserPersonalData;
        record.ThePackedServiceData->StatisticsDict.emplace();
        personal.StarPassFreeObtains.emplace();
        personal.StarPassVIPObtains.emplace();
        const std::int32_t opened = personal.LastOpenedStageIndex;
        if (auto star = Access::Currency(record, UnifiedInventoryCurrencyType::Star))
            star->Quantity = static_cast<std::int64_t>(opened) * kStarsPerOpenedStage;
        if (record.ThePackedUserStageInfo) {
            auto& stages = *record.ThePackedUserStageInfo;
            // The sign is tested before the cast, since -1 as an unsigned size would be huge and
            // select every record. The minimum keeps the loop inside a list shorter than the
            // opened count.
            const std::size_t upTo = opened > 0 ? std::min(stages.size(), static_cast<std::size_t>(opened)) : 0;
            for (std::size_t i = 0; i < upTo; ++i)
                if (stages[i]) stages[i]->ClearRank = 3;
        }
        if (auto* balls = Access::List(record, Kind::BallInventory)) {
            for (auto& ball : *balls)
                if (ball) ball->Quantity = 1;
            Access::SortByID(*balls);
        }
    }
    // Stamping makes a second call return false, so Star and the ball quantities are not
    // overwritten again.
    record.DataVersion = PackedUserData::kCurrentDataVersion;
    return true;
}

// Can run again on a mapped record, since the padding keeps existing entries. The range check
// comes last so that it also sees the padded arrays.
std::vector<std::string> PlayerRecordRepair::Map(PackedUserData& record, int rescueLevelCount) {
    if (!record.ThePackedUserStageInfo) record.ThePackedUserStageInfo.emplace();
    auto problems = RebuildStageDict(record);
    if (auto& personal = record.ThePackedUserPersonalData) {
        Ensure(personal->StarPassFreeObtains);
        Ensure(personal->StarPassVIPObtains);
        ResetRescueLevelIndices(*personal, rescueLevelCount);
    }
    RepairOutOfRange(record, rescueLevelCount, problems);
    return problems;
}

void PlayerRecordRepair::RepairOutOfRange(PackedUserData& record, int rescueLevelCount,
                                          std::vector<std::string>& problems) {
    if (const auto& personal = record.ThePackedUserPersonalData) {
        if (personal->RescueLevelIndices)
            for (std::size_t i = 0; i < personal->RescueLevelIndices->size(); ++i) {
                std::int32_t& index = (*personal->RescueLevelIndices)[i];
                // -1 is the padding value and therefore valid; -4, for example, is reported and
                // becomes -1. No upper limit is checked here.
                if (index >= -1) continue;
                problems.push_back("the rescue index of level " + std::to_string(i) + " was " + std::to_string(index) +
                                   "; it rotates afresh");
                index = -1;
            }
        const std::int32_t level = personal->LastOpenRescueLevelIndex;
        // With 10 levels, 0 to 9 pass and 10 goes back to 0. A count of 0 gives no upper limit, so
        // then only negative levels are reset.
        if (level < 0 || (rescueLevelCount > 0 && level >= rescueLevelCount)) {
            problems.push_back("today's rescue level was " + std::to_string(level) + "; it starts at level 0");
            personal->LastOpenRescueLevelIndex = 0;
        }
    }
    if (!record.ThePackedUserStageInfo) return;
    for (const auto& info : *record.ThePackedUserStageInfo) {
        if (!info) continue;
        // A clear count of -2 with rank 5 becomes 0 and 3. The message is built first so that it
        // shows the stored values.
        if (info->ClearCount < 0 || info->ClearRank < 0 || info->ClearRank > kMaxClearRank) {
            problems.push_back("the stage record at position " + std::to_string(info->StageIndex) + " had clear count " +
                               std::to_string(info->ClearCount) + " and rank " + std::to_string(info->ClearRank) +
                               "; both are kept in range");
            info->ClearCount = std::max(info->ClearCount, 0);
            info->ClearRank = std::clamp(info->ClearRank, 0, kMaxClearRank);
        }
    }
}

std::vector<std::string> PlayerRecordRepair::RebuildStageDict(PackedUserData& record) {
    std::vector<std::string> problems;
    // The record fills its own dictionary and adds its complaints to the list passed in.
    record.UpdateUserStageInfoDict(&problems);
    return problems;
}

void PlayerRecordRepair::ResetRescueLevelIndices(PackedUserPersonalData& personal, int levelCount) {
    personal.ResetRescueLevelIndices(levelCount);
}

}  // namespace Trelix6
