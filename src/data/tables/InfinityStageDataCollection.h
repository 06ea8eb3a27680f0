#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/containers/IntervalTree.h"
#include "data/containers/OrderedDictionary.h"
#include "data/tables/InfinityStageData.h"

namespace Trelix6 {

// The Infinity map table.
struct InfinityStageDataCollection {
    std::optional<std::vector<std::shared_ptr<InfinityStageData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<InfinityStageData>> DataDict;
    // In memory only: rows by the turn counters they serve, filled at load.
    IntervalTree<std::shared_ptr<InfinityStageData>> DataRangeTree;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "InfinityStageDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &InfinityStageDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
