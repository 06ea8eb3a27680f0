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
#include "data/tables/ShopType.h"
#include "data/tables/UnifiedRewardCategory.h"

namespace Trelix6 {

// One step of a reward track.
struct UnifiedRewardData {
    std::int32_t DataIndex = 0;  // row position
    std::optional<std::string> ID;
    UnifiedRewardCategory Category{};  // which track
    ShopType ObtainMethod{};  // Ad after a rewarded ad, Free at once
    std::optional<std::string> ShopKey;
    std::optional<std::string> Condition;
    std::int32_t Condition_Star = 0;
    std::optional<std::string> CustomData;  // the reward as a JSON object

    // In memory only: CustomData decoded at load; null unless it is a JSON object.
    std::shared_ptr<nlohmann::json> CustomDataHashtable;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "UnifiedRewardData";
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &UnifiedRewardData::DataIndex),
            Member("ID", &UnifiedRewardData::ID),
            Member("Category", &UnifiedRewardData::Category),
            Member("ObtainMethod", &UnifiedRewardData::ObtainMethod),
            Member("ShopKey", &UnifiedRewardData::ShopKey),
            Member("Condition", &UnifiedRewardData::Condition),
            Member("Condition_Star", &UnifiedRewardData::Condition_Star),
            Member("CustomData", &UnifiedRewardData::CustomData)};
    }
};

}  // namespace Trelix6
