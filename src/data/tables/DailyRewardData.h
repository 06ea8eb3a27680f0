#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// One day of the seven-day daily reward.
struct DailyRewardData {
    std::int32_t DataIndex = 0;  // the day, 0 to 6
    std::optional<std::string> ID;
    std::optional<std::string> Name;
    std::optional<std::string> CustomData;  // the reward as a JSON object

    // In memory only: CustomData decoded at load; null unless it is a JSON object.
    std::shared_ptr<nlohmann::json> CustomDataHashtable;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "DailyRewardData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &DailyRewardData::DataIndex),
            Member("ID", &DailyRewardData::ID),
            Member("Name", &DailyRewardData::Name),
            Member("CustomData", &DailyRewardData::CustomData)};
    }
};

}  // namespace Trelix6
