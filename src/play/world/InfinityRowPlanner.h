#pragma once

#include <cstdint>

#include "data/tables/InfinityStageData.h"

namespace Trelix6 {

// The order in which an Infinity map's rows enter the board, and the hit points of a turn.
class InfinityRowPlanner {
public:
    // Cuts the map's rows into chunks of two or three (a one-row map is one chunk),
    // shuffles the chunks and writes the row order. False (logged, lists emptied) for a
    // row without a usable map.
    static bool BuildRowLists(InfinityStageData& row);
    // Hit points of turn T: T ± round-half-even(T × 0.05), at least 1 below 2.
    static std::int32_t BlockHP(std::int32_t turn, bool plus);
    // The map row for turn T; the row list is walked around when T runs past it.
    // -1 when the list is empty.
    static std::int32_t MapRowFor(const InfinityStageData& row, std::int32_t turn);
};

}  // namespace Trelix6
