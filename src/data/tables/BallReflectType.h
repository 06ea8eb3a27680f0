#pragma once

#include <cstdint>

namespace Trelix6 {

// Reflection rule of a ball skin; stored by value.
enum class BallReflectType : std::int32_t {
    Normal = 0,
    Random = 1,
};

}  // namespace Trelix6
