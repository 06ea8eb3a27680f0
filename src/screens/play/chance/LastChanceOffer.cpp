#include "screens/play/chance/LastChanceOffer.h"

namespace Trelix6 {

LastChanceOffer::Decision LastChanceOffer::Decide(std::int32_t lastChanceCount, bool adUsedToday, bool adReady) {
    if (lastChanceCount == 1) return {Offer::Discount, 1};
    if (lastChanceCount >= 2) return {Offer::Full, lastChanceCount};
    // Nothing taken yet: the day's ad first, when there is one to watch.
    if (!adUsedToday && adReady) return {Offer::Ad, lastChanceCount};
    return {Offer::Discount, 1};
}

std::int32_t LastChanceOffer::PriceOf(std::int32_t lastChanceCount) {
    return lastChanceCount == 1 ? kDiscountPrice : kFullPrice;
}

}  // namespace Trelix6
