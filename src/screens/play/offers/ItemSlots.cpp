/*
 * Resolves a slot index in two stores: the item table by position and the player's inventory by
 * item ID. Both lookups check the index and the singleton first, so a bad slot or absent data
 * gives null, and Quantity gives 0.
 */
#include "screens/play/offers/ItemSlots.h"

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"

namespace Trelix6 {

std::string_view ItemSlots::IdOf(int slot) {
    return IsSlot(slot) ? std::string_view(kItemIDs[static_cast<std::size_t>(slot)]) : std::string_view();
}

const ItemData* ItemSlots::InventoryEntry(int slot) {
    if (!IsSlot(slot) || !DataManager::HasInstance()) return nullptr;
    const auto& items = DataManager::Instance().RawItemDataCollection();
    if (!items || !items->InventoryArray) return nullptr;
    const auto& list = *items->InventoryArray;
    const auto index = static_cast<std::size_t>(slot);
    // The table may hold fewer rows than there are slots. It keeps ownership of the entry
    // returned.
    return index < list.size() ? list[index].get() : nullptr;
}

std::shared_ptr<PackedUnifiedInventoryItem> ItemSlots::PlayerItem(int slot) {
    if (!IsSlot(slot) || !UserData::HasInstance()) return nullptr;
    return UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::GameItem, IdOf(slot));
}

std::int64_t ItemSlots::Quantity(int slot) {
    const auto item = PlayerItem(slot);
    return item ? item->Quantity : 0;
}

}  // namespace Trelix6
