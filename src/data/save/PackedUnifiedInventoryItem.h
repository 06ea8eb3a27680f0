/*
 * Holds one inventory entry as plain data and lists its five stored members, in a fixed order, for
 * the record codec.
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
#include "data/save/UnifiedInventoryItemType.h"

namespace Trelix6 {

// One inventory entry. Changing a member reports nothing.
struct PackedUnifiedInventoryItem {
    // Value-initialised to 0, which is Currency, so a new entry counts as currency until a kind is
    // set.
    UnifiedInventoryItemType ItemType{};
    // Null means no ID was given, which is distinct from an empty string; test it before
    // dereferencing.
    std::optional<std::string> ID;
    std::int64_t Quantity = 0;  // amount, flag or counter
    std::int64_t TimeStamp = 0;  // ticks; 0 unless a writer sets it
    // Null and an empty byte list are different states.
    std::optional<std::vector<std::uint8_t>> ExtraData;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedUnifiedInventoryItem";
    static constexpr auto Members() {
        return std::tuple{
            Member("ItemType", &PackedUnifiedInventoryItem::ItemType),
            Member("ID", &PackedUnifiedInventoryItem::ID),
            Member("Quantity", &PackedUnifiedInventoryItem::Quantity),
            Member("TimeStamp", &PackedUnifiedInventoryItem::TimeStamp),
            Member("ExtraData", &PackedUnifiedInventoryItem::ExtraData)};
    }
};

}  // namespace Trelix6
