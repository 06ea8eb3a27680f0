#pragma once

#include <cstdint>

namespace Trelix6 {

// The three game modes; stored by value.
enum class GameModeType : std::int32_t {
    Normal = 0,
    Infinity = 1,
    Rescue = 2,
};

}  // namespace Trelix6
