/*
 * Turns a snapshot of the rescue ladder into the look of each list row, with no state or engine
 * calls of its own. Layout asks RowOf for every row, RowOf compares the row with the current
 * level, and IsPressable answers separately for clicks.
 */
#include "screens/menu/rescue/RescueListRows.h"

namespace Trelix6 {

std::int32_t RescueListRows::FilterOf(const std::vector<std::int32_t>& filters, std::int32_t level) {
    if (level < 0 || level >= static_cast<std::int32_t>(filters.size())) return 0;
    return filters[static_cast<std::size_t>(level)];
}

RescueListRows::Row RescueListRows::RowOf(const Ladder& ladder, std::int32_t i) {
    Row row;
    if (i < 0 || i >= ladder.levelCount) return row;
    row.shown = true;
    if (i < ladder.current) {
        row.kind = Kind::Cleared;
        row.listTriggers = {"Obtain"};
        row.decoTrigger = "Obtain";
    } else if (i == ladder.current) {
        row.kind = Kind::Current;
        row.listTriggers = {"Will"};
        // With filters {1, 1} and current 2, FilterOf finds no entry and returns 0, so the row
        // shows the ad mark and can be pressed only while an ad is ready.
        if (FilterOf(ladder.filters, i) == 1) {
            row.interactable = true;
            row.listTriggers.push_back("HideADMark");
            row.decoTrigger = "Will";
        } else {
            row.interactable = ladder.adReady;
            if (ladder.adReady) row.decoTrigger = "Will";
            row.listTriggers.push_back("ShowADMark");
        }
    } else {
        row.kind = Kind::Ahead;
        row.listTriggers = {"ShowADMark"};
    }
    return row;
}

std::vector<RescueListRows::Row> RescueListRows::Layout(const Ladder& ladder, std::int32_t rowCount) {
    std::vector<Row> rows;
    for (std::int32_t i = 0; i < rowCount; ++i) rows.push_back(RowOf(ladder, i));
    return rows;
}

// Ignores filter and ad state; the caller picks between starting and unlocking.
bool RescueListRows::IsPressable(const Ladder& ladder, std::int32_t index) {
    return index == ladder.current && index >= 0 && index < ladder.levelCount;
}

}  // namespace Trelix6
