/*
 * Moves the saved variant index of the rescue levels forward once per new day stamp. RowCounts
 * reduces the table to one size per level, and Apply edits the personal record in place against
 * those sizes, leaving any saving or notifying to its caller.
 */
#include "app/flow/DailyRescueRotation.h"

#include <algorithm>

#include "data/save/PackedUserPersonalData.h"
#include "data/tables/StageRescueDataCollection.h"

namespace Trelix6 {

std::vector<int> DailyRescueRotation::RowCounts(const StageRescueDataCollection& table) {
    std::vector<int> counts;
    if (!table.DataIndicesByLevelInt) return counts;
    for (const auto& level : *table.DataIndicesByLevelInt) counts.push_back(level ? static_cast<int>(level->size()) : 0);
    return counts;
}

bool DailyRescueRotation::Apply(PackedUserPersonalData& personal, const std::vector<int>& rowCounts,
                                std::int64_t todayStamp) {
    if (!personal.RescueLevelIndices) personal.RescueLevelIndices.emplace();
    std::vector<std::int32_t>& indices = *personal.RescueLevelIndices;
    const std::size_t levels = std::min(indices.size(), rowCounts.size());
    // A saved stamp later than today, as after the clock is set back, does not count as a new day.
    const bool newDay = personal.LastTStampRescueLevel < todayStamp;
    if (newDay) {
        personal.LastOpenRescueLevelIndex = 0;
        personal.LastTStampRescueLevel = todayStamp;
    }
    for (std::size_t i = 0; i < levels; ++i) {
        std::int32_t& index = indices[i];
        // With 3 rows, index 2 becomes (2 + 1) % 3 = 0, and an out-of-range 7 becomes (1 + 1) % 3
        // = 2.
        if (index < 0)
            index = 0;
        else if (newDay && rowCounts[i] > 0)
            index = (index % rowCounts[i] + 1) % rowCounts[i];  // no overflow at the top
    }
    return newDay;
}

}  // namespace Trelix6
