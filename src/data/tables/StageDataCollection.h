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
#include "data/tables/StageData.h"

namespace Trelix6 {

// The Normal stage table (either variant).
struct StageDataCollection {
    std::optional<std::vector<std::shared_ptr<StageData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<StageData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "StageDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &StageDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
