/*
 * Groups inventory entries into lists keyed by item kind and exposes that dictionary as the
 * record's single stored member.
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
#include "data/containers/OrderedDictionary.h"
#include "data/save/PackedUnifiedInventoryItem.h"

namespace Trelix6 {

// The unified inventory: one list per item kind.
struct PackedUserUnifiedInventory {
    // Absence can occur at three levels: the dictionary, a kind's list and an entry pointer may
    // each be null, so check each before use. Copying this struct shares the entries, not
    // duplicates them.
    std::optional<OrderedDictionary<UnifiedInventoryItemType, std::optional<std::vector<std::shared_ptr<PackedUnifiedInventoryItem>>>>> UnifiedInventoryDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedUserUnifiedInventory";
    static constexpr auto Members() {
        return std::tuple{
            Member("UnifiedInventoryDict", &PackedUserUnifiedInventory::UnifiedInventoryDict)};
    }
};

}  // namespace Trelix6
