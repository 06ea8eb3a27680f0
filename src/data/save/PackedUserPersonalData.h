#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// Personal progress. The setters of the first four members report the change; the others
// are plain members. MUID starts null here: the player record fills in the device identifier
// when it creates a new record.
struct PackedUserPersonalData {
    std::optional<std::string> MUID;         // the player id
    std::int32_t LastPlayedStageIndex = 0;   // the stage list opens at this row
    std::int32_t SelectedSkinIndex = 1;      // chosen skin icon of the heads-up panel
    std::optional<std::string> SelectedBallID = std::string("BAL001");
    std::int32_t LastWillPlayStageIndex = -1;   // highest stage index ever started
    std::int32_t LastOpenedStageIndex = 0;      // highest stage index opened for play
    std::int32_t LastOpenRescueLevelIndex = 0;  // today's current rescue level, 0-based
    std::int64_t LastTStampRescueLevel = 0;     // day stamp of the last rescue rotation
    std::optional<std::vector<std::int32_t>> RescueLevelIndices{std::in_place};  // -1 until rotated
    std::optional<std::vector<std::int32_t>> RescueLevelFilters{std::in_place};  // 1 playable, 0 locked
    std::optional<std::vector<std::int32_t>> StarPassFreeObtains{std::in_place};
    std::optional<std::vector<std::int32_t>> StarPassVIPObtains{std::in_place};

    // In memory only: the change callback, hooked by the player record.
    std::function<void()> PropertyChanged;

    void SetMUID(std::optional<std::string> value);
    void SetLastPlayedStageIndex(std::int32_t value);
    void SetSelectedSkinIndex(std::int32_t value);
    void SetSelectedBallID(std::optional<std::string> value);

    // Grows both rescue arrays to levelCount entries: new levels get index -1 and filter 1,
    // except the fourth and fifth level (positions 3 and 4), which start locked (0).
    // Existing entries are never changed.
    void ResetRescueLevelIndices(int levelCount);

    static constexpr RecordLayout kLayout = RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "PackedUserPersonalData";
    static constexpr auto Members() {
        return std::tuple{
            Member("MUID", &PackedUserPersonalData::MUID),
            Member("LastPlayedStageIndex", &PackedUserPersonalData::LastPlayedStageIndex),
            Member("SelectedSkinIndex", &PackedUserPersonalData::SelectedSkinIndex),
            Member("SelectedBallID", &PackedUserPersonalData::SelectedBallID),
            Member("LastWillPlayStageIndex", &PackedUserPersonalData::LastWillPlayStageIndex),
            Member("LastOpenedStageIndex", &PackedUserPersonalData::LastOpenedStageIndex),
            Member("LastOpenRescueLevelIndex", &PackedUserPersonalData::LastOpenRescueLevelIndex),
            Member("LastTStampRescueLevel", &PackedUserPersonalData::LastTStampRescueLevel),
            Member("RescueLevelIndices", &PackedUserPersonalData::RescueLevelIndices),
            Member("RescueLevelFilters", &PackedUserPersonalData::RescueLevelFilters),
            Member("StarPassFreeObtains", &PackedUserPersonalData::StarPassFreeObtains),
            Member("StarPassVIPObtains", &PackedUserPersonalData::StarPassVIPObtains)};
    }

private:
    void NotifyChanged() const;
};

}  // namespace Trelix6
