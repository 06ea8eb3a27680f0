#pragma once

#include <cstdint>

namespace Trelix6 {

// Cost kind of an offer or reward step; stored by value. Other stored values mark rows the
// game does not offer and are kept as they are.
enum class ShopType : std::int32_t {
    Ad = 2,
    Free = 6,
};

}  // namespace Trelix6
