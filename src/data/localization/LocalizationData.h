/*
 * Holds the texts of one localisation key, by language and in stored order, and describes its
 * members to the codec templates. A member's position in the Members tuple is its stored int key:
 * NilKey takes 0, so Key is 1 and Text is 2.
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
#include "engine/base/SystemLanguage.h"

namespace Trelix6 {

// One key of the localisation table. Key 0 is always nil.
struct LocalizationData {
    std::optional<std::string> Key;
    std::optional<OrderedDictionary<Net::Orvane::Localization::SystemLanguage, std::optional<std::string>>> Text;  // text per language

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "LocalizationData";
    static constexpr auto Members() {
        return std::tuple{
            NilKey(),
            Member("Key", &LocalizationData::Key),
            Member("Text", &LocalizationData::Text)};
    }
};

}  // namespace Trelix6
