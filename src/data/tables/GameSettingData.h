/*
 * Holds three game-wide numbers, the shooting angle minimum and two star reward values, and lists
 * them for the record codec.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// The one settings row.
struct GameSettingData {
    // These members are not optional, so an unfilled row reads as 0 and cannot be told from one
    // that stores zeros.
    float GameShooting_AngleMin = 0.0f;
    std::int32_t MainReward_StarRequireCount = 0;
    std::int32_t MainReward_StarRewardGoldQuantity = 0;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "GameSettingData";
    static constexpr auto Members() {
        // Pairs each name with a pointer to member, so the list needs no instance.
        return std::tuple{
            Member("GameShooting_AngleMin", &GameSettingData::GameShooting_AngleMin),
            Member("MainReward_StarRequireCount", &GameSettingData::MainReward_StarRequireCount),
            Member("MainReward_StarRewardGoldQuantity", &GameSettingData::MainReward_StarRewardGoldQuantity)};
    }
};

}  // namespace Trelix6
