/*
 * Maps text keys to shared LocalizationData records, in stored order, and describes that one map
 * to the codec templates as int key 1, after the nil at 0. Reordering the Members tuple would
 * change the stored form.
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
#include "data/localization/LocalizationData.h"

namespace Trelix6 {

// The localisation table. Key 0 is always nil.
struct LocalizationDataCollection {
    std::optional<OrderedDictionary<std::string, std::shared_ptr<LocalizationData>>> LocalizationDataDict;  // key to texts

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "LocalizationDataCollection";
    static constexpr auto Members() {
        return std::tuple{
            NilKey(),
            Member("LocalizationDataDict", &LocalizationDataCollection::LocalizationDataDict)};
    }
};

}  // namespace Trelix6
