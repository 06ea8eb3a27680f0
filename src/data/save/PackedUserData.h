#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/containers/OrderedDictionary.h"
#include "data/save/PackedServiceData.h"
#include "data/save/PackedUserPersonalData.h"
#include "data/save/PackedUserStageInfo.h"
#include "data/save/PackedUserUnifiedInventory.h"
#include "data/tables/GameModeType.h"

namespace Trelix6 {

// The saved player record. A new record has DataVersion 2 and every other member null.
struct PackedUserData {
    static constexpr std::int64_t kCurrentDataVersion = 2;

    std::int64_t DataVersion = kCurrentDataVersion;
    std::shared_ptr<PackedServiceData> ThePackedServiceData;
    std::shared_ptr<PackedUserPersonalData> ThePackedUserPersonalData;
    // Entry i is the result of stage index i, from stage 0 to the highest stage cleared.
    std::optional<std::vector<std::shared_ptr<PackedUserStageInfo>>> ThePackedUserStageInfo;
    std::shared_ptr<PackedUserUnifiedInventory> ThePackedUserUnifiedInventory;
    // Integer records per game mode ("BestScore", "BestTurn" of Infinity).
    std::optional<OrderedDictionary<GameModeType, std::optional<OrderedDictionary<std::string, std::int32_t>>>>
        GameModeIntDict;

    // In memory only: stage records by StageID, rebuilt by UpdateUserStageInfoDict.
    OrderedDictionary<std::string, std::shared_ptr<PackedUserStageInfo>> UserStageInfoDict;
    // In memory only: the change callback, set by the player record.
    std::function<void()> PropertyChanged;

    // Rebuilds UserStageInfoDict from ThePackedUserStageInfo. Returns false, with the message
    // in error, when two entries share one StageID (the dictionary then holds the entries
    // before the duplicate).
    // Rebuilds the dictionary; false when a record had no ID or repeated one (the first keeps
    // it), with one line per problem in `problems`.
    bool UpdateUserStageInfoDict(std::vector<std::string>* problems = nullptr);

    static constexpr RecordLayout kLayout = RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "PackedUserData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataVersion", &PackedUserData::DataVersion),
            Member("ThePackedServiceData", &PackedUserData::ThePackedServiceData),
            Member("ThePackedUserPersonalData", &PackedUserData::ThePackedUserPersonalData),
            Member("ThePackedUserStageInfo", &PackedUserData::ThePackedUserStageInfo),
            Member("ThePackedUserUnifiedInventory", &PackedUserData::ThePackedUserUnifiedInventory),
            Member("GameModeIntDict", &PackedUserData::GameModeIntDict)};
    }
};

}  // namespace Trelix6
