#pragma once

#include <cstdint>

#include "play/core/Constant.h"

namespace Trelix6 {

// Which way out the last-chance pop-up offers, from the play's price tier
// (`LastChanceCount`: 0 nothing taken yet, 1 the discount next, 2 full price), whether
// today's last-chance ad of the mode was used and whether a rewarded ad is ready.
class LastChanceOffer {
public:
    enum class Offer { Ad, Discount, Full };

    static constexpr std::int32_t kDiscountPrice = Constant::LastChanceGoldDiscountQuantity;
    static constexpr std::int32_t kFullPrice = Constant::LastChanceGoldQuantity;

    struct Decision {
        Offer TheOffer = Offer::Discount;
        // The tier to store: a first loss without an ad moves straight to the discount.
        std::int32_t LastChanceCount = 1;
        bool operator==(const Decision&) const = default;
    };

    static Decision Decide(std::int32_t lastChanceCount, bool adUsedToday, bool adReady);
    // The gold price of the tier: the discount at 1, full price otherwise.
    static std::int32_t PriceOf(std::int32_t lastChanceCount);
};

}  // namespace Trelix6
