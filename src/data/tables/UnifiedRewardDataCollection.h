#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/containers/OrderedDictionary.h"
#include "data/tables/UnifiedRewardData.h"

namespace Trelix6 {

// The reward track table.
struct UnifiedRewardDataCollection {
    std::optional<std::vector<std::shared_ptr<UnifiedRewardData>>> DataArray;  // the rows in table order
    std::optional<OrderedDictionary<UnifiedRewardCategory, std::optional<std::vector<std::int32_t>>>> DataIndicesDict;  // per track, its steps in order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<UnifiedRewardData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "UnifiedRewardDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataArray", &UnifiedRewardDataCollection::DataArray),
            Member("DataIndicesDict", &UnifiedRewardDataCollection::DataIndicesDict)};
    }
};

}  // namespace Trelix6
