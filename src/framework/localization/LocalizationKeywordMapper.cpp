/*
 * Translates between stored language keywords and language values through one fixed table, which
 * both directions scan from the top. IsOffered rests on the same scan, so a new row also makes its
 * language offered.
 */
#include "framework/localization/LocalizationKeywordMapper.h"

namespace Trelix6 {

using Lang = Net::Orvane::Localization::SystemLanguage;

const std::vector<LocalizationKeywordMapper::Entry>& LocalizationKeywordMapper::LanguageByKeyword() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const std::vector<Entry> table = {
        {"en", Lang::English},          {"ja", Lang::Japanese},  {"ko", Lang::Korean},
        {"zhs", Lang::ChineseSimplified}, {"zht", Lang::ChineseTraditional}, {"fr", Lang::French},
        {"pt", Lang::Portuguese},       {"de", Lang::Dutch},     {"es", Lang::Spanish},
        {"ru", Lang::Russian},          {"it", Lang::Italian},   {"th", Lang::Thai},
        {"id", Lang::Indonesian},       {"vi", Lang::Vietnamese}, {"ar", Lang::Arabic},
        {"fa", Lang::Persian},          {"hi-IN", Lang::Hindi},
    };
    return table;
}

// The match is exact, including case: "hi-IN" is found, "hi-in" is not.
std::optional<Lang> LocalizationKeywordMapper::LanguageOf(std::string_view keyword) {
    for (const auto& [key, language] : LanguageByKeyword())
        if (key == keyword) return language;
    return std::nullopt;
}

std::optional<std::string> LocalizationKeywordMapper::KeywordOf(Lang language) {
    for (const auto& [key, value] : LanguageByKeyword())
        if (value == language) return key;
    return std::nullopt;
}

}  // namespace Trelix6
