/*
 * Wraps the single settings row as a record of its own, with the row as its only stored member.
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
#include "data/tables/GameSettingData.h"

namespace Trelix6 {

// The settings table: a single row, not an array.
struct GameSettingDataCollection {
    // Null until a row is assigned, so check before dereferencing; copies of the collection share
    // the same row.
    std::shared_ptr<GameSettingData> DataSingle;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "GameSettingDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataSingle", &GameSettingDataCollection::DataSingle)};
    }
};

}  // namespace Trelix6
