#pragma once

#include <cstdint>

namespace Trelix6 {

// Kind of an item table row; stored by value.
enum class ItemType : std::int32_t {
    Inventory = 0,
    OneTime = 1,
    AD = 2,
};

}  // namespace Trelix6
