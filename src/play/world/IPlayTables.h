#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "data/tables/BlockColorData.h"
#include "data/tables/BlockData.h"
#include "data/tables/InfinityStageData.h"
#include "data/tables/ItemData.h"
#include "engine/base/Color.h"

namespace Trelix6 {

// The static tables play reads.
class IPlayTables {
public:
    virtual ~IPlayTables() = default;
    virtual const BlockData* FindBlockData(std::string_view id) const = 0;
    virtual const BlockColorData* FindBlockColorData(std::string_view id) const = 0;
    virtual const ItemData* FindItemData(std::string_view id) const = 0;
    // The Infinity rows in table order; the world writes their row lists at every start.
    virtual std::vector<InfinityStageData>& InfinityRows() = 0;
    // The first Infinity row serving the turn counter, or null.
    virtual InfinityStageData* QueryInfinityRow(std::int32_t turn) = 0;
    // The health band colour of curValue out of maxValue.
    virtual engine::Color GetNormalizedColor(std::int32_t curValue, std::int32_t maxValue) const = 0;
    // The same colour, and the values low to high (curValue among them) that have it out of
    // the same maxValue: a caller may keep it while its value stays in that span.
    virtual engine::Color GetNormalizedColorSpan(std::int32_t curValue, std::int32_t maxValue, std::int32_t& low,
                                                 std::int32_t& high) const {
        low = high = curValue;
        return GetNormalizedColor(curValue, maxValue);
    }
};

}  // namespace Trelix6
