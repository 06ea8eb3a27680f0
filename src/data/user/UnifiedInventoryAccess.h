#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/save/PackedUnifiedInventoryItem.h"
#include "data/save/PackedUserData.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"

namespace Trelix6 {

// Reading and building the lists of a player record's unified inventory.
class UnifiedInventoryAccess {
public:
    using ItemPtr = std::shared_ptr<PackedUnifiedInventoryItem>;
    using ItemList = std::vector<ItemPtr>;

    // The list of one kind; null when the record has none.
    static ItemList* List(PackedUserData& record, UnifiedInventoryItemType type);
    // The first entry of the kind with this ID.
    static ItemPtr Find(PackedUserData& record, UnifiedInventoryItemType type, std::string_view id);
    // The Currency entry at the currency's position.
    static ItemPtr Currency(PackedUserData& record, UnifiedInventoryCurrencyType type);

    static ItemPtr MakeItem(UnifiedInventoryItemType type, std::optional<std::string> id, std::int64_t quantity);
    // Ascending by ID as strings; an entry without an ID sorts first.
    static void SortByID(ItemList& list);
};

}  // namespace Trelix6
