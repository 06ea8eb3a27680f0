/*
 * Plans a random order for a map's rows and works out a turn's hit points. BuildRowLists has to
 * fill a row's lists before MapRowFor can look up a turn in them. Rows inside a chunk stay
 * together and in map order; only the chunks change places.
 */
#include "play/world/InfinityRowPlanner.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "framework/randomize/Selector.h"
#include "framework/randomize/SelectorExt.h"

namespace Trelix6 {

using Net::Orvane::Randomize::Selector;
using Net::Orvane::Randomize::SelectorExt;

bool InfinityRowPlanner::BuildRowLists(InfinityStageData& row) {
    row.MapLineBeginIndexList.clear();
    row.MapLineIndexList.clear();
    const int rows = (row.MapData && row.MapData->TheBlockDatas) ? row.MapData->TheBlockDatas->Length2() : 0;
    if (rows <= 0) {
        engine::Log::error("Infinity map '" + row.MapFilePath.value_or("") + "' has no rows; skipped");
        return false;
    }
    auto& chunks = row.MapLineBeginIndexList;
    // A single row needs its own case: the loop below would take a chunk of two or three and run
    // past the end.
    if (rows == 1) {
        chunks.emplace_back(1, 0);
    } else {
        int i = 0;
        while (true) {
            const int left = rows - i;
            // Four rows are split in two pairs, since a chunk of three would strand one row. With
            // five or more left, taking two or three leaves at least two. Seven rows can become 3,
            // 2 and 2.
            if (left == 4) {
                chunks.emplace_back(2, i);
                chunks.emplace_back(2, i + 2);
                break;
            }
            if (left == 3 || left == 2) {
                chunks.emplace_back(left, i);
                break;
            }
            const int count = Selector::DiceRandom(0.5f) ? 2 : 3;
            chunks.emplace_back(count, i);
            i += count;
        }
    }
    SelectorExt::ShuffleList(chunks);
    // Chunks (2, 3) and (3, 0), in that order, give the rows 3, 4, 0, 1, 2.
    for (const auto& [count, first] : chunks)
        for (int k = 0; k < count; ++k) row.MapLineIndexList.push_back(first + k);
    return true;
}

std::int32_t InfinityRowPlanner::BlockHP(std::int32_t turn, bool plus) {
    const float d = static_cast<float>(turn) * 0.05f;
    // Turn 40 gives 2, so hp is 42 with plus and 38 without.
    const std::int32_t rounded = engine::Mathf::roundToInt(d);
    const std::int32_t hp = plus ? turn + rounded : turn - rounded;
    return hp < 2 ? 1 : hp;
}

std::int32_t InfinityRowPlanner::MapRowFor(const InfinityStageData& row, std::int32_t turn) {
    const auto& list = row.MapLineIndexList;
    if (list.empty()) return -1;
    const auto n = static_cast<std::int32_t>(list.size());
    // The turn TurnMin reads index 1. With five entries and TurnMin 10, turn 10 gives 1 and turn
    // 14 wraps to 0.
    std::int32_t index = (turn - row.TurnMin + 1) % n;
    // In C++ the remainder of a negative number is not positive: turn 7 in that example gives -2,
    // moved up to 3.
    if (index < 0) index += n;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace Trelix6
