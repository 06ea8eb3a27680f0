/*
 * Holds the rules that turn a reward's item type and amount into the number of icons to fly and
 * the action at their target.
 */
#include "screens/menu/UserRewardInfo.h"

#include <algorithm>

#include "data/save/UnifiedInventoryItemType.h"

namespace Trelix6 {

namespace {

constexpr std::int32_t kGameItemDivisor = 2;
constexpr std::int32_t kGameItemMaxIcons = 7;
constexpr std::int32_t kGoldDivisor = 100;
constexpr std::int32_t kGoldMinIcons = 5;
constexpr std::int32_t kGoldMaxIcons = 10;

bool IsType(const UserRewardInfo& info, UnifiedInventoryItemType type) {
    return info.InventoryItem && info.InventoryItem->ItemType == type;
}

}  // namespace

std::int32_t UserRewardInfo::IconCount() const {
    // Whole-number division comes before the clamp: 5 items give 2 icons, 1 gives 0 raised to 1,
    // and 20 gives 10 cut to 7.
    if (IsType(*this, UnifiedInventoryItemType::GameItem))
        return std::clamp(Quantity / kGameItemDivisor, 1, kGameItemMaxIcons);
    // 250 gold gives 2, raised to 5; 730 gives 7; 5000 gives 50, cut to 10.
    if (IsType(*this, UnifiedInventoryItemType::Currency) && SubType == 0)
        return std::clamp(Quantity / kGoldDivisor, kGoldMinIcons, kGoldMaxIcons);
    return Quantity;
}

UserRewardInfo::Arrival UserRewardInfo::ArrivalAction() const {
    if (IsType(*this, UnifiedInventoryItemType::GameItem)) return Arrival::PopCounter;
    if (IsType(*this, UnifiedInventoryItemType::Currency) && SubType == 0) return Arrival::ChangeGold;
    return Arrival::None;
}

}  // namespace Trelix6
