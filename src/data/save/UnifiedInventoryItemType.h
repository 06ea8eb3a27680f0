#pragma once

#include <cstdint>

namespace Trelix6 {

// Inventory lists by kind; stored by value.
enum class UnifiedInventoryItemType : std::int32_t {
    Currency = 0,
    Log = 1,
    BallInventory = 2,
    GameItem = 3,
};

}  // namespace Trelix6
