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
#include "data/tables/StageRescueData.h"

namespace Trelix6 {

// The Rescue level table.
struct StageRescueDataCollection {
    std::optional<std::vector<std::shared_ptr<StageRescueData>>> DataArray;  // the rows in table order
    std::optional<std::vector<std::optional<std::vector<std::int32_t>>>> DataIndicesByLevelInt;  // entry L: the rows that are variants of level L + 1

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<StageRescueData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageRescueDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataArray", &StageRescueDataCollection::DataArray),
            Member("DataIndicesByLevelInt", &StageRescueDataCollection::DataIndicesByLevelInt)};
    }
};

}  // namespace Trelix6
