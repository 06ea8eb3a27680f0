#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/containers/OrderedDictionary.h"

namespace Trelix6 {

// Reward bundles of the reward tables: a description is a JSON object from what is given
// ("gold", or an item ID beginning with "ITM") to how many. The reward screens add several
// descriptions up into one quantity per key and hand the quantities out.
class RewardItem {
public:
    using QuantityDict = OrderedDictionary<std::string, std::int32_t>;
    using GoldHandler = std::function<void(std::int32_t quantity)>;
    using ItemHandler = std::function<void(const std::string& itemID, std::int32_t quantity)>;

    static constexpr std::string_view kGoldKey = "gold";
    static constexpr std::string_view kItemKeyPrefix = "ITM";

    // The description parsed from text; none when the text is not a JSON object.
    explicit RewardItem(std::string_view json);
    explicit RewardItem(std::shared_ptr<nlohmann::json> hashtable);

    std::shared_ptr<nlohmann::json> TheHashtable;
    QuantityDict RewardQuantityDict;

    // Does nothing; the screens use the static helpers.
    void Accumulate() {}

    // Adds every key of the description to the dictionary (a new key starts at 0). A value
    // that is not a whole 32-bit number is logged and left out.
    static void AccumateWith(const nlohmann::json* aHashtable, QuantityDict& accQuantityDict);
    // "gold" goes to onGold, keys beginning with "ITM" to onItem; other keys are skipped,
    // and so is a kind whose handler is not given.
    static void DispatchWith(const QuantityDict& accQuantityDict, const GoldHandler& onGold,
                             const ItemHandler& onItem);
};

}  // namespace Trelix6
