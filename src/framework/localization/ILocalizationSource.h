#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/SystemLanguage.h"

namespace Net::Orvane::Localization {

// The font and the shadow materials of one language as labels apply them: resource ids the
// renderer looks up. An empty id is a slot (or a font) that has not loaded or does not exist.
struct LabelFont {
    static constexpr int kMaterialSlots = 10;
    std::string FontId;
    std::array<std::string, kMaterialSlots> MaterialIds{};
};

// Where the labels take their texts, the current language and the per-language fonts.
// The application implements it over the localisation table, the player record and the
// font loads.
class ILocalizationSource {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    virtual ~ILocalizationSource() = default;

    virtual SystemLanguage CurrentLanguage() = 0;
    // The text of `key` in `language`; nullopt when the key or that language's text is missing.
    virtual std::optional<std::string> Text(std::string_view key, SystemLanguage language) = 0;
    // The font entry of `language`; nullopt when the language has none.
    virtual std::optional<LabelFont> FontOf(SystemLanguage language) = 0;
    // The language whose font is `fontId`; nullopt for a font no language uses.
    virtual std::optional<SystemLanguage> LanguageOfFont(std::string_view fontId) = 0;
    // Asynchronous loads still pending; labels take fonts only once this is 0.
    virtual int PendingLoads() = 0;
};

}  // namespace Net::Orvane::Localization
