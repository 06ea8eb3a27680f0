#pragma once

#include <cstdint>

namespace Trelix6 {

// Currency slots: the position of each currency in the Currency list.
enum class UnifiedInventoryCurrencyType : std::int32_t {
    Gold = 0,
    Star = 1,
};

}  // namespace Trelix6
