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
#include "data/tables/SoundData.h"

namespace Trelix6 {

// The sound table layout.
struct SoundDataCollection {
    std::optional<std::vector<std::shared_ptr<SoundData>>> DataArray;  // the rows in table order

    // In memory only: rows by ID, filled at load.
    OrderedDictionary<std::string, std::shared_ptr<SoundData>> DataDict;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "SoundDataCollection";
    static constexpr auto Members() {
        return std::tuple{Member("DataArray", &SoundDataCollection::DataArray)};
    }
};

}  // namespace Trelix6
