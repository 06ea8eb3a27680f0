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
#include "data/tables/BlockData.h"

namespace Trelix6 {

// The brick table.
struct BlockDataCollection {
    std::optional<std::vector<std::shared_ptr<BlockData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<BlockData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "BlockDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &BlockDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
