/*
 * Turns a reward bundle into additions to the player's inventory entries, then into one reward
 * animation per addition. Give sums the bundle per key, finds or makes the entry for each key and
 * raises its quantity. The list it returns shares those entries with the player record and is the
 * input for FlyIn, so Give has to run first.
 */
#include "screens/menu/rewards/MenuRewardGrant.h"

#include <nlohmann/json.hpp>

#include "data/containers/Saturating.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/base/Log.h"
#include "play/reward/RewardItem.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"

namespace Trelix6 {

std::shared_ptr<PackedUnifiedInventoryItem> MenuRewardGrant::GameItemEntry(UserData& user, const std::string& id) {
    if (auto entry = user.FindInventoryItem(UnifiedInventoryItemType::GameItem, id)) return entry;
    const auto& record = user.ThePackedUserData();
    if (!record) return nullptr;
    // The inventory, its dictionary and the list for this item type can each be absent, so each is
    // made before the step that dereferences it.
    if (!record->ThePackedUserUnifiedInventory)
        record->ThePackedUserUnifiedInventory = std::make_shared<PackedUserUnifiedInventory>();
    auto& dict = record->ThePackedUserUnifiedInventory->UnifiedInventoryDict;
    if (!dict) dict.emplace();
    auto& list = (*dict)[UnifiedInventoryItemType::GameItem];
    if (!list) list.emplace();
    auto entry = UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType::GameItem, id, 0);
    // The list and the caller share one object, so the amount that Give adds to the returned entry
    // lands in the record itself.
    list->push_back(entry);
    engine::Log::info("MenuRewardGrant: the record had no entry for " + id + "; one was made");
    return entry;
}

std::string MenuRewardGrant::ItemSprite(const std::string& id) {
    if (!DataManager::HasInstance()) return {};
    const auto& items = DataManager::Instance().RawItemDataCollection();
    if (!items) return {};
    const auto* row = items->DataDict.find(id);
    // The row must be found, its pointer set and its sprite path present; if one of these fails,
    // the result is an empty string.
    return row && *row && (*row)->SpritePath ? *(*row)->SpritePath : std::string();
}

std::vector<MenuRewardGrant::Granted> MenuRewardGrant::Give(UserData& user, const nlohmann::json* bundle) {
    RewardItem::QuantityDict quantities;
    RewardItem::AccumateWith(bundle, quantities);
    std::vector<Granted> granted;
    for (const auto& [key, quantity] : quantities) {
        std::shared_ptr<PackedUnifiedInventoryItem> entry;
        if (key == RewardItem::kGoldKey)
            entry = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
        else if (key.starts_with(RewardItem::kItemKeyPrefix))
            entry = GameItemEntry(user, key);
        else
            continue;
        // Either lookup can come back null, for instance an item key when the user has no packed
        // record. That key is logged and skipped, and the remaining keys are still given.
        if (!entry) {
            engine::Log::error("MenuRewardGrant: the record has no place for " + key);
            continue;
        }
        // The explicit 64-bit type widens the 32-bit quantity before the addition. With 100 held
        // and 50 given the entry ends at 150, while the Granted element keeps 50, the amount to
        // animate.
        entry->Quantity = SaturatingAdd<std::int64_t>(entry->Quantity, quantity);
        granted.push_back({entry, quantity});
    }
    return granted;
}

void MenuRewardGrant::FlyIn(UIMainMenuPanel* menu, const std::vector<Granted>& granted, engine::Vector3 from,
                            engine::Vector3 target) {
    if (!menu) return;
    for (const Granted& g : granted) {
        UserRewardInfo info;
        info.InventoryItem = g.Entry;
        info.SubType = 0;
        info.Quantity = g.Quantity;
        info.FromPos = from;
        info.TargetPos = target;
        menu->DoUserRewardDirector(info);
    }
}

}  // namespace Trelix6
