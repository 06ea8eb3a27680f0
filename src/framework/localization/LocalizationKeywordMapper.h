#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/SystemLanguage.h"

namespace Trelix6 {

// The 17 languages the game offers and the keyword the preference store keeps for each,
// in the order the language pop-up lists them. German is stored under value 9 (the
// enumeration's Dutch) both ways; the shipped tables rely on it.
class LocalizationKeywordMapper {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    using Entry = std::pair<std::string, SystemLanguage>;

    // keyword -> language, in table order.
    static const std::vector<Entry>& LanguageByKeyword();
    static std::optional<SystemLanguage> LanguageOf(std::string_view keyword);
    static std::optional<std::string> KeywordOf(SystemLanguage language);
    static bool IsOffered(SystemLanguage language) { return KeywordOf(language).has_value(); }
};

}  // namespace Trelix6
