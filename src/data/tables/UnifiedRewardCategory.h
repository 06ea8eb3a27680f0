#pragma once

#include <cstdint>

namespace Trelix6 {

// The reward track a reward step belongs to; stored by value.
enum class UnifiedRewardCategory : std::int32_t {
    Parade = 0,
    StarPass = 1,
    StarPassSub = 2,
};

}  // namespace Trelix6
