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
#include "data/tables/BlockColorData.h"

namespace Trelix6 {

// The brick colour table.
struct BlockColorDataCollection {
    std::optional<std::vector<std::shared_ptr<BlockColorData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<BlockColorData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BlockColorDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &BlockColorDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
