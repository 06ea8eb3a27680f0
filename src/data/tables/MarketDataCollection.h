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
#include "data/tables/MarketData.h"

namespace Trelix6 {

// The offers table; GoldTypeArray and the arrays KeyN are stored copies of rows.
struct MarketDataCollection {
    std::optional<std::vector<std::shared_ptr<MarketData>>> DataArray;  // the rows in table order
    std::optional<std::vector<std::shared_ptr<MarketData>>> GoldTypeArray;  // the gold rows; the first is the free-gold offer
    std::optional<std::vector<std::shared_ptr<MarketData>>> Key2;
    std::optional<std::vector<std::shared_ptr<MarketData>>> Key3;
    std::optional<std::vector<std::shared_ptr<MarketData>>> Key4;

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<MarketData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "MarketDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataArray", &MarketDataCollection::DataArray),
            Member("GoldTypeArray", &MarketDataCollection::GoldTypeArray),
            Member("Key2", &MarketDataCollection::Key2),
            Member("Key3", &MarketDataCollection::Key3),
            Member("Key4", &MarketDataCollection::Key4)};
    }
};

}  // namespace Trelix6
