#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "data/codec/RecordMember.h"
#include "data/containers/OrderedDictionary.h"

namespace Trelix6 {

// Daily counters with their day stamps and named statistics counters. The daily-reward
// setters and AccmulateStatistics report the change; the parade members are plain.
struct PackedServiceData {
    std::int32_t DailyRewardDay = 0;                // next daily reward, 0 to 6
    std::int64_t DailyRewardDayResetTimeStamp = 0;  // day stamp of the last claim
    std::optional<OrderedDictionary<std::string, std::int64_t>> StatisticsDict;
    std::int32_t ParadeRewardDay = 0;
    std::int64_t ParadeRewardDayResetTimeStamp = 0;

    // In memory only: the change callback, hooked by the player record.
    std::function<void()> PropertyChanged;

    void SetDailyRewardDay(std::int32_t value);
    void SetDailyRewardDayResetTimeStamp(std::int64_t value);

    // Adds quantity to the counter id (created at 0), reports the change and returns the
    // new count.
    std::int64_t AccmulateStatistics(const std::string& id, std::int64_t quantity);

    static constexpr RecordLayout kLayout = RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "PackedServiceData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DailyRewardDay", &PackedServiceData::DailyRewardDay),
            Member("DailyRewardDayResetTimeStamp", &PackedServiceData::DailyRewardDayResetTimeStamp),
            Member("StatisticsDict", &PackedServiceData::StatisticsDict),
            Member("ParadeRewardDay", &PackedServiceData::ParadeRewardDay),
            Member("ParadeRewardDayResetTimeStamp", &PackedServiceData::ParadeRewardDayResetTimeStamp)};
    }

private:
    void NotifyChanged() const;
};

}  // namespace Trelix6
