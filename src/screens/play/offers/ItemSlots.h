#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace Trelix6 {

struct ItemData;
struct PackedUnifiedInventoryItem;

// The four in-play item slots. A slot's count is kept under its item ID; its icon, prices
// and the effect the world runs are chosen by the slot index, which is also the item's
// position in the item table's inventory list (0 laser drop, 1 iron wall, 2 thunderbolt,
// 3 halve).
class ItemSlots {
public:
    static constexpr int kCount = 4;
    static constexpr std::array<const char*, kCount> kItemIDs = {"ITM004", "ITM001", "ITM002", "ITM003"};
    static constexpr std::array<const char*, kCount> kIconStyles = {"icon/item.laser", "icon/item.wall",
                                                                    "icon/item.thunder", "icon/item.halve"};
    enum Slot : int { RandomLaser = 0, IronBlock = 1, ThunderBolt = 2, HalveHP = 3 };

    static bool IsSlot(int slot) { return slot >= 0 && slot < kCount; }
    // The slot's ID; empty for an index outside the table.
    static std::string_view IdOf(int slot);
    // The slot's inventory entry of the item table, or null.
    static const ItemData* InventoryEntry(int slot);
    // The player's entry of the slot's item, or null.
    static std::shared_ptr<PackedUnifiedInventoryItem> PlayerItem(int slot);
    // What the player holds of the slot's item (0 without an entry).
    static std::int64_t Quantity(int slot);
};

}  // namespace Trelix6
