#pragma once

#include <cstdint>
#include <memory>

#include "data/save/PackedUnifiedInventoryItem.h"
#include "engine/base/Vector3.h"

namespace Trelix6 {

// One reward to show as a fly-in, copied whenever it is passed or queued. The entry that
// received the reward picks the icon and the count rule; a zero target means the gold
// counter.
struct UserRewardInfo {
    std::shared_ptr<PackedUnifiedInventoryItem> InventoryItem;
    std::int32_t SubType = 0;  // 0 for gold
    std::int32_t Quantity = 0;
    engine::Vector3 FromPos{};
    engine::Vector3 TargetPos{};

    // How the burst ends at the target.
    enum class Arrival { None, PopCounter, ChangeGold };

    // Icons of one burst: a game item shows one per two (1 to 7), gold one per hundred
    // (5 to 10), anything else one per unit.
    std::int32_t IconCount() const;
    Arrival ArrivalAction() const;
};

}  // namespace Trelix6
