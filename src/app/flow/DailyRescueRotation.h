#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace Trelix6 {

struct PackedUserPersonalData;
struct StageRescueDataCollection;

// The rescue ladder's daily rotation, applied when the main menu is entered. On a new day
// every level moves to its next variant (wrapping) and today's ladder starts at level 0.
// A negative index (never rotated, or damaged) becomes variant 0 on any day, and a level
// without rows keeps its index.
class DailyRescueRotation {
public:
    // Row counts per level, from the rescue table.
    static std::vector<int> RowCounts(const StageRescueDataCollection& table);
    // Returns true when the day changed.
    static bool Apply(PackedUserPersonalData& personal, const std::vector<int>& rowCounts, std::int64_t todayStamp);
};

}  // namespace Trelix6
