/*
 * Changes fields of the service record and reports each change through PropertyChanged, after the
 * new value is in place.
 */
#include "data/save/PackedServiceData.h"

#include "data/containers/Saturating.h"

namespace Trelix6 {

void PackedServiceData::SetDailyRewardDay(std::int32_t value) {
    DailyRewardDay = value;
    NotifyChanged();
}

void PackedServiceData::SetDailyRewardDayResetTimeStamp(std::int64_t value) {
    DailyRewardDayResetTimeStamp = value;
    NotifyChanged();
}

std::int64_t PackedServiceData::AccmulateStatistics(const std::string& id, std::int64_t quantity) {
    if (!StatisticsDict) StatisticsDict.emplace();
    // A new id starts at zero here.
    std::int64_t& count = (*StatisticsDict)[id];
    count = SaturatingAdd(count, quantity);
    // Copied before the notification, since a handler could change the dictionary that count
    // refers into.
    const std::int64_t result = count;
    NotifyChanged();
    return result;
}

void PackedServiceData::NotifyChanged() const {
    if (PropertyChanged) PropertyChanged();
}

}  // namespace Trelix6
