/*
 * Looks up, builds and orders entries of a player record's inventory, a dictionary from item type
 * to a list of shared entries. Find and Currency both go through List, so a missing inventory,
 * dictionary or list reaches their callers as null. Entries found are shared with the record, so
 * edits made through them change the record itself.
 */
#include "data/user/UnifiedInventoryAccess.h"

#include <algorithm>

namespace Trelix6 {

UnifiedInventoryAccess::ItemList* UnifiedInventoryAccess::List(PackedUserData& record, UnifiedInventoryItemType type) {
    if (!record.ThePackedUserUnifiedInventory || !record.ThePackedUserUnifiedInventory->UnifiedInventoryDict)
        return nullptr;
    // A kind can be present with an empty list pointer, so the slot and what it holds are both
    // tested.
    auto* list = record.ThePackedUserUnifiedInventory->UnifiedInventoryDict->find(type);
    if (!list || !*list) return nullptr;
    return &**list;
}

UnifiedInventoryAccess::ItemPtr UnifiedInventoryAccess::Find(PackedUserData& record, UnifiedInventoryItemType type,
                                                             std::string_view id) {
    const ItemList* list = List(record, type);
    if (!list) return nullptr;
    for (const ItemPtr& item : *list)
        if (item && item->ID && *item->ID == id) return item;
    return nullptr;
}

UnifiedInventoryAccess::ItemPtr UnifiedInventoryAccess::Currency(PackedUserData& record,
                                                                 UnifiedInventoryCurrencyType type) {
    const ItemList* list = List(record, UnifiedInventoryItemType::Currency);
    // The enum value is the index, so reordering this list would change which entry a currency
    // yields.
    const auto at = static_cast<std::size_t>(type);
    if (!list || at >= list->size()) return nullptr;
    return (*list)[at];
}

UnifiedInventoryAccess::ItemPtr UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType type,
                                                                 std::optional<std::string> id,
                                                                 std::int64_t quantity) {
    auto item = std::make_shared<PackedUnifiedInventoryItem>();
    item->ItemType = type;
    item->ID = std::move(id);
    item->Quantity = quantity;
    return item;
}

void UnifiedInventoryAccess::SortByID(ItemList& list) {
    std::stable_sort(list.begin(), list.end(), [](const ItemPtr& a, const ItemPtr& b) {
        // An empty optional compares less than any string, so null entries lead as well. IDs
        // compare as text: "10" comes before "9".
        const std::optional<std::string> none;
        const auto& ia = a ? a->ID : none;
        const auto& ib = b ? b->ID : none;
        return ia < ib;
    });
}

}  // namespace Trelix6
