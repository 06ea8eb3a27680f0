#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/save/PackedUnifiedInventoryItem.h"
#include "engine/base/Vector3.h"

namespace Trelix6 {

class UIMainMenuPanel;
class UserData;

// Hands a reward bundle of the reward tables (the star pass and the parade track) to the
// player record: "gold" to the gold, "ITM…" keys to that game item, other keys left out.
// The callers then mark the record changed and show the fly-ins.
class MenuRewardGrant {
public:
    struct Granted {
        std::shared_ptr<PackedUnifiedInventoryItem> Entry;  // the entry that received it
        std::int32_t Quantity = 0;
    };

    // Adds the bundle up per key and gives each key, in the bundle's order.
    static std::vector<Granted> Give(UserData& user, const nlohmann::json* bundle);
    // The game-item entry of an ID. A record without one (an item added to the tables after
    // the record was made) gets an empty entry first, so the reward is not lost.
    static std::shared_ptr<PackedUnifiedInventoryItem> GameItemEntry(UserData& user, const std::string& id);
    // An item's picture: its table row's sprite, which the style sheet maps to a shape icon;
    // empty for an ID the tables do not hold.
    static std::string ItemSprite(const std::string& id);
    // One fly-in per granted entry, from `from` to `target` (items fly there too).
    static void FlyIn(UIMainMenuPanel* menu, const std::vector<Granted>& granted, engine::Vector3 from,
                      engine::Vector3 target);
};

}  // namespace Trelix6
