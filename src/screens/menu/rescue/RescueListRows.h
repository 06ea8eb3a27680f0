#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Trelix6 {

// How the rescue list shows its rows for today's ladder: which rows can be pressed and
// which animator triggers they get. Rows beyond the ladder's level count are hidden, and
// a level without a filter entry counts as locked behind an ad.
class RescueListRows {
public:
    enum class Kind { Hidden, Cleared, Current, Ahead };

    struct Row {
        Kind kind = Kind::Hidden;
        bool shown = false;
        bool interactable = false;
        // Triggers for the row's animator now, and for its button decoration next frame.
        std::vector<std::string> listTriggers;
        std::string decoTrigger;
    };

    // Today's state: the current level (0-based), the per-level filters (1 playable,
    // 0 behind an ad), the ladder's level count and whether a rewarded ad is ready.
    struct Ladder {
        std::int32_t current = 0;
        std::vector<std::int32_t> filters;
        std::int32_t levelCount = 0;
        bool adReady = false;
    };

    static std::vector<Row> Layout(const Ladder& ladder, std::int32_t rowCount);
    static Row RowOf(const Ladder& ladder, std::int32_t index);
    // The filter of a level; 0 past the end of the list.
    static std::int32_t FilterOf(const std::vector<std::int32_t>& filters, std::int32_t level);
    // Whether a press on row `index` may start or unlock a level.
    static bool IsPressable(const Ladder& ladder, std::int32_t index);
};

}  // namespace Trelix6
