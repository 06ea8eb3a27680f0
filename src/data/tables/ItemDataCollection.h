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
#include "data/tables/ItemData.h"

namespace Trelix6 {

// The item table; the kind arrays are stored copies of the rows, not views.
struct ItemDataCollection {
    std::optional<std::vector<std::shared_ptr<ItemData>>> DataArray;  // the rows in table order
    std::optional<std::vector<std::shared_ptr<ItemData>>> InventoryArray;
    std::optional<std::vector<std::shared_ptr<ItemData>>> OneTimeArray;
    std::optional<std::vector<std::shared_ptr<ItemData>>> ADArray;

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<ItemData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "ItemDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataArray", &ItemDataCollection::DataArray),
            Member("InventoryArray", &ItemDataCollection::InventoryArray),
            Member("OneTimeArray", &ItemDataCollection::OneTimeArray),
            Member("ADArray", &ItemDataCollection::ADArray)};
    }
};

}  // namespace Trelix6
