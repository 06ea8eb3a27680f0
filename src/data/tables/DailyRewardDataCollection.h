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
#include "data/tables/DailyRewardData.h"

namespace Trelix6 {

// The daily reward table.
struct DailyRewardDataCollection {
    std::optional<std::vector<std::shared_ptr<DailyRewardData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<DailyRewardData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "DailyRewardDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &DailyRewardDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
