/*
 * Holds one offer as plain values and describes its own stored form: a layout kind, a type name
 * and a tuple that pairs stored names with pointers to members. Code that takes the tuple can
 * reach the fields by name without knowing the struct. MarketDataCollection holds the rows through
 * shared pointers, in table order and again by ID.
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
#include "data/tables/ShopType.h"

namespace Trelix6 {

// One row of the offers table. Members named KeyN are stored and not read by the game.
struct MarketData {
    std::int32_t DataIndex = 0;  // row position
    std::int32_t Key1 = 0;
    std::int32_t Key2 = 0;
    std::int32_t Key3 = 0;
    std::int32_t Key4 = 0;
    std::optional<std::string> ID;
    std::optional<std::string> Key6;
    ShopType Key7{};
    std::int32_t RewardQuantity = 0;  // gold granted
    // Value-initialised to 0, which is neither Ad (2) nor Free (6), so a default row counts as
    // neither kind.
    ShopType CostType{};  // Ad: claimed by watching a rewarded ad
    float Key10 = 0.0f;
    std::optional<std::string> Key11;
    std::optional<std::string> Key12;
    std::optional<std::string> Key13;
    std::int32_t BonusIntValue = 0;  // bonus percentage shown as "+{0}%"
    std::optional<std::string> CustomData;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "MarketData";
    // Lists all sixteen fields in declaration order. A field added to the struct alone would be
    // missing from this tuple, so both places must change together.
    static constexpr auto Members() {
        return std::tuple{
            Member("DataIndex", &MarketData::DataIndex),
            Member("Key1", &MarketData::Key1),
            Member("Key2", &MarketData::Key2),
            Member("Key3", &MarketData::Key3),
            Member("Key4", &MarketData::Key4),
            Member("ID", &MarketData::ID),
            Member("Key6", &MarketData::Key6),
            Member("Key7", &MarketData::Key7),
            Member("RewardQuantity", &MarketData::RewardQuantity),
            Member("CostType", &MarketData::CostType),
            Member("Key10", &MarketData::Key10),
            Member("Key11", &MarketData::Key11),
            Member("Key12", &MarketData::Key12),
            Member("Key13", &MarketData::Key13),
            Member("BonusIntValue", &MarketData::BonusIntValue),
            Member("CustomData", &MarketData::CustomData)};
    }
};

}  // namespace Trelix6
