#pragma once

#include "framework/localization/ILocalizationSource.h"

namespace Trelix6 {

// The labels' texts and fonts: the localisation table and the per-language fonts of the
// data manager, and the player's chosen language.
class TableLocalizationSource : public Net::Orvane::Localization::ILocalizationSource {
public:
    using LabelFont = Net::Orvane::Localization::LabelFont;

    SystemLanguage CurrentLanguage() override;
    std::optional<std::string> Text(std::string_view key, SystemLanguage language) override;
    std::optional<LabelFont> FontOf(SystemLanguage language) override;
    std::optional<SystemLanguage> LanguageOfFont(std::string_view fontId) override;
    int PendingLoads() override;
};

}  // namespace Trelix6
