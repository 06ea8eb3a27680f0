#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/SystemLanguage.h"
#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "framework/localization/FormatArg.h"
#include "framework/localization/ILanguageChange.h"
#include "framework/localization/ILocalizationSource.h"

namespace Net::Orvane::Localization {

// A label that shows the text of a localisation key in the current language (or a forced
// one), filled with format arguments, and takes that language's font and shadow material
// once no asynchronous load is pending. The two label kinds differ only in their widget.
//
// Fallbacks: a missing or empty text in the label's language shows the English text; a
// missing key shows an empty text in the current language's font; a language without a
// font entry takes the current language's font, then English's.
class LocalizeLabel : public engine::Behaviour, public ILanguageChange {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    static constexpr int kNoMaterial = -1;

    // Process-wide; tests reset it. Without a source labels have no texts and no fonts.
    static void SetSource(std::shared_ptr<ILocalizationSource> source);
    static ILocalizationSource& Source();
    static void ResetForTests();

    std::string Key;
    int TMFontIndex = kNoMaterial;
    bool IsForceLanguage = false;
    SystemLanguage ForceLanguage = SystemLanguage::English;

    void ForceKeyChange(std::string key);
    void ForceKeyChangeWithFormat(std::string key, std::vector<FormatArg> paramValues);
    const std::vector<FormatArg>& ParamValues() const { return _paramValues; }

    // Refreshes when the label is shown (itself and every parent active).
    void OnLanguageChange() override;
    // The refresh itself.
    void Refresh();

    void onEnable() override { Refresh(); }

protected:
    // The widget of the label kind.
    virtual bool HasWidget() const = 0;
    virtual const std::string& WidgetText() const = 0;
    virtual void SetWidgetText(std::string text) = 0;
    virtual const std::string& WidgetFont() const = 0;
    virtual void SetWidgetFont(std::string fontId) = 0;
    virtual void SetWidgetMaterial(std::string materialId) = 0;
    // Canvas labels follow the current language's writing direction; world labels do not.
    virtual void FollowWritingDirection(SystemLanguage /*current*/) {}

private:
    std::optional<std::string> TextIn(SystemLanguage language);
    void WhenLoadsDone(std::function<void()> apply);
    void ApplyFontOf(SystemLanguage language, SystemLanguage current);
    void ApplyMaterialOfPresentFont();

    std::vector<FormatArg> _paramValues;
};

}  // namespace Net::Orvane::Localization
