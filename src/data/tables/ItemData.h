#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/tables/ItemType.h"

namespace Trelix6 {

// One in-play item.
struct ItemData {
    std::int32_t DataIndex = 0;  // row position; also the item's effect number
    std::int32_t InventoryDataIndex = 0;
    std::int32_t OneTimeDataIndex = 0;
    std::int32_t ADDataIndex = 0;
    std::optional<std::string> ID;  // item ID, for example "ITM001"
    std::optional<std::string> NameLoc;
    ItemType TheItemType{};
    std::int32_t Price = 0;  // gold price of a pack of 3
    std::int32_t Price_12 = 0;  // gold price of a pack of 12
    std::optional<std::string> SpritePath;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "ItemData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &ItemData::DataIndex),
            Member("InventoryDataIndex", &ItemData::InventoryDataIndex),
            Member("OneTimeDataIndex", &ItemData::OneTimeDataIndex),
            Member("ADDataIndex", &ItemData::ADDataIndex),
            Member("ID", &ItemData::ID),
            Member("NameLoc", &ItemData::NameLoc),
            Member("TheItemType", &ItemData::TheItemType),
            Member("Price", &ItemData::Price),
            Member("Price_12", &ItemData::Price_12),
            Member("SpritePath", &ItemData::SpritePath)};
    }
};

}  // namespace Trelix6
