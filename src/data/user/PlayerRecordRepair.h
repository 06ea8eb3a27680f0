#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/save/PackedUserData.h"
#include "data/save/PackedUserPersonalData.h"
#include "data/tables/ItemDataCollection.h"

namespace Trelix6 {

// Building, upgrading and repairing player records. Works on a record that nothing is
// hooked to yet; the player record hooks the change callbacks once a record is in use.
class PlayerRecordRepair {
public:
    static constexpr std::int64_t kDefaultGold = 200;
    static constexpr int kStarsPerOpenedStage = 3;  // what a version-1 record gets per opened stage

    // The record of a new player: Gold 200, ball "BAL001", three of every inventory item of
    // the item table, the log items "ABTestingIndex" (drawn), "StageLastTouchIndex" -1 and
    // "SendFirstUserStage0" 0, empty stage list, one integer map per game mode.
    static std::shared_ptr<PackedUserData> CreateDefault(const ItemDataCollection& items, const std::string& muid,
                                                         int rescueLevelCount);

    // Puts defaults where a stored record has nil parts (service data, personal data,
    // inventory and its lists, the per-mode maps, stage entries) and pads a Currency list
    // shorter than two. Returns what was repaired, one line each.
    static std::vector<std::string> RepairMissing(PackedUserData& record, const std::string& muid);

    // Brings an older data version to the current one (after RepairMissing); true when the
    // version changed.
    static bool Upgrade(PackedUserData& record);

    // The load mapping: nil stage and star-pass lists become empty, the stage dictionary is
    // rebuilt and the rescue arrays are sized to the rescue table. Returns the problems of
    // the stage dictionary, one line each.
    static std::vector<std::string> Map(PackedUserData& record, int rescueLevelCount);

    // Indices and counters that no play can reach (a negative rescue index or clear count, a
    // rank past three, today's level past the ladder) are put back in range, a line each.
    static void RepairOutOfRange(PackedUserData& record, int rescueLevelCount, std::vector<std::string>& problems);
    static constexpr std::int32_t kMaxClearRank = 3;

    // Rebuilds UserStageInfoDict; with a repeated StageID the first record keeps it, and a
    // record without one is left out. Returns a line per record left out.
    static std::vector<std::string> RebuildStageDict(PackedUserData& record);

    // Pads each rescue array to levelCount entries on its own: indices with -1, filters with
    // 1 but 0 at positions 3 and 4 (the levels unlocked by an ad). Existing entries stay.
    static void ResetRescueLevelIndices(PackedUserPersonalData& personal, int levelCount);

    using ModeIntDict = std::optional<OrderedDictionary<std::string, std::int32_t>>;
    static OrderedDictionary<GameModeType, ModeIntDict> DefaultGameModeIntDict();
};

}  // namespace Trelix6
