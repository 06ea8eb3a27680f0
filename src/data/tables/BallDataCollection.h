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
#include "data/tables/BallData.h"

namespace Trelix6 {

// The ball skin table.
struct BallDataCollection {
    std::optional<std::vector<std::shared_ptr<BallData>>> DataArray;  // the rows in table order
    std::optional<std::vector<std::int32_t>> RawIndices;  // row indices in shop order
    std::int32_t StarterKitDataIndex = 0;

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<BallData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BallDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataArray", &BallDataCollection::DataArray),
            Member("RawIndices", &BallDataCollection::RawIndices),
            Member("StarterKitDataIndex", &BallDataCollection::StarterKitDataIndex)};
    }
};

}  // namespace Trelix6
