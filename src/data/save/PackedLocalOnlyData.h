/*
 * Pairs a layout version with a queue of web API requests and lists both as named members for the
 * record codec.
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
#include "data/save/PackedWebAPIRequestQueue.h"

namespace Trelix6 {

// The device-only record.
struct PackedLocalOnlyData {
    std::int64_t DataVersion = 2;  // layout version
    // Null in a new record, so test it before use.
    std::shared_ptr<PackedWebAPIRequestQueue> TheWebAPIRequestQueue;

    static constexpr RecordLayout kLayout = RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "PackedLocalOnlyData";
    // A field left out of this tuple is unknown to code that walks Members.
    static constexpr auto Members() {
        return std::tuple{
            Member("DataVersion", &PackedLocalOnlyData::DataVersion),
            Member("TheWebAPIRequestQueue", &PackedLocalOnlyData::TheWebAPIRequestQueue)};
    }
};

}  // namespace Trelix6
