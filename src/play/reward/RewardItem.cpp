/*
 * Turns JSON reward descriptions into one quantity per key and passes the totals to handlers.
 * AccumateWith may run several times on the same dictionary, once for each description;
 * DispatchWith then reads the sums without changing them. Both work only on their arguments, not
 * on a RewardItem's own fields.
 */
#include "play/reward/RewardItem.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"

namespace Trelix6 {

namespace {

std::shared_ptr<nlohmann::json> parseObject(std::string_view json) {
    // With exceptions turned off by the last argument, malformed text comes back as a discarded
    // value, which the next line turns into null.
    nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return nullptr;
    return std::make_shared<nlohmann::json>(std::move(value));
}

bool wholeQuantity(const nlohmann::json& value, std::int32_t& out) {
    // Judged by the JSON type, not the value: 3 passes, while 3.0 and "3" are refused.
    if (!value.is_number_integer()) return false;
    // Unsigned values are compared as unsigned, because one beyond the signed 64-bit range could
    // turn negative in the conversion below and slip past the upper limit.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
        out = static_cast<std::int32_t>(u);
        return true;
    }
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
    out = static_cast<std::int32_t>(v);
    return true;
}

}  // namespace

RewardItem::RewardItem(std::string_view json) : TheHashtable(parseObject(json)) {}

// Keeps the pointer as given, null or not an object included; AccumateWith makes that check
// itself.
RewardItem::RewardItem(std::shared_ptr<nlohmann::json> hashtable) : TheHashtable(std::move(hashtable)) {}

void RewardItem::AccumateWith(const nlohmann::json* aHashtable, QuantityDict& accQuantityDict) {
    if (!aHashtable || !aHashtable->is_object()) return;
    for (const auto& [key, value] : aHashtable->items()) {
        std::int32_t quantity = 0;
        if (!wholeQuantity(value, quantity)) {
            engine::Log::error("RewardItem: reward '" + key + "' has no whole quantity: " + value.dump());
            continue;
        }
        std::int32_t& total = accQuantityDict[key];
        // Added in 64 bits so the sum itself cannot overflow: 2147483647 + 1 is held exactly, then
        // clamped back to 2147483647.
        const std::int64_t sum = static_cast<std::int64_t>(total) + quantity;
        // A sum past the 32-bit range stays at its end rather than wrapping.
        total = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                                   std::numeric_limits<std::int32_t>::max()));
    }
}

void RewardItem::DispatchWith(const QuantityDict& accQuantityDict, const GoldHandler& onGold,
                              const ItemHandler& onItem) {
    for (const auto& [key, quantity] : accQuantityDict) {
        if (key == kGoldKey) {
            // Calling an empty std::function throws, so each handler is tested first.
            if (onGold) onGold(quantity);
        } else if (std::string_view(key).starts_with(kItemKeyPrefix)) {
            if (onItem) onItem(key, quantity);
        }
    }
}

}  // namespace Trelix6
