/*
 * Fills a label's widget with the text of its key, then with a font and material. Refresh sets the
 * text at once but leaves the font work to a routine that waits for pending loads. Texts,
 * languages and fonts come from one source shared by all labels, and the widget is reached through
 * the virtual methods of the label kind.
 */
#include "framework/localization/LocalizeLabel.h"

#include "engine/GameObject.h"
#include "framework/localization/CompositeFormat.h"
#include "framework/tween/pTween.h"

namespace Net::Orvane::Localization {

namespace {

// No texts, English, no fonts: what labels see before the application provides a source.
class EmptySource : public ILocalizationSource {
public:
    SystemLanguage CurrentLanguage() override { return SystemLanguage::English; }
    std::optional<std::string> Text(std::string_view, SystemLanguage) override { return std::nullopt; }
    std::optional<LabelFont> FontOf(SystemLanguage) override { return std::nullopt; }
    std::optional<SystemLanguage> LanguageOfFont(std::string_view) override { return std::nullopt; }
    int PendingLoads() override { return 0; }
};

// The slot starts with an EmptySource and SetSource replaces null by another, so Source can
// dereference it without a check.
std::shared_ptr<ILocalizationSource>& SourceSlot() {
    static std::shared_ptr<ILocalizationSource> source = std::make_shared<EmptySource>();
    return source;
}

}  // namespace

void LocalizeLabel::SetSource(std::shared_ptr<ILocalizationSource> source) {
    SourceSlot() = source ? std::move(source) : std::make_shared<EmptySource>();
}

ILocalizationSource& LocalizeLabel::Source() { return *SourceSlot(); }

void LocalizeLabel::ResetForTests() { SetSource(nullptr); }

void LocalizeLabel::ForceKeyChange(std::string key) {
    // The arguments and key must be in place before OnLanguageChange, which may refresh at once. A
    // hidden label only stores them and shows them when onEnable refreshes it.
    _paramValues.clear();
    Key = std::move(key);
    OnLanguageChange();
}

void LocalizeLabel::ForceKeyChangeWithFormat(std::string key, std::vector<FormatArg> paramValues) {
    _paramValues = std::move(paramValues);
    Key = std::move(key);
    OnLanguageChange();
}

void LocalizeLabel::OnLanguageChange() {
    if (gameObject().activeInHierarchy()) Refresh();
}

std::optional<std::string> LocalizeLabel::TextIn(SystemLanguage language) {
    std::optional<std::string> raw = Source().Text(Key, language);
    // An untranslated (missing or empty) text shows the English one.
    if (!raw || raw->empty()) raw = Source().Text(Key, SystemLanguage::English);
    if (!raw || raw->empty()) return std::nullopt;
    // Without arguments the text skips the formatter, so "{0}" or "{{" would appear as written.
    if (_paramValues.empty()) return raw;
    return CompositeFormat::Format(*raw, _paramValues);
}

void LocalizeLabel::Refresh() {
    if (!HasWidget()) return;
    const SystemLanguage current = Source().CurrentLanguage();
    // Without a key the widget keeps its present text and font; only the material is set.
    if (Key.empty()) {
        WhenLoadsDone([this] { ApplyMaterialOfPresentFont(); });
        return;
    }
    // The direction follows the current language even when the label forces another one for its
    // text.
    FollowWritingDirection(current);
    const SystemLanguage language = IsForceLanguage ? ForceLanguage : current;
    std::optional<std::string> text = TextIn(language);
    if (!text) {
        // Unknown key, no text at all or a text that does not fit its arguments.
        SetWidgetText(std::string());
        WhenLoadsDone([this, current] { ApplyFontOf(current, current); });
        return;
    }
    SetWidgetText(std::move(*text));
    WhenLoadsDone([this, language, current] { ApplyFontOf(language, current); });
}

void LocalizeLabel::WhenLoadsDone(std::function<void()> apply) {
    // Completes within this call when nothing is pending.
    startRoutine(pTween::While([] { return Source().PendingLoads() > 0; }, {},
                               [apply = std::move(apply)](float) { apply(); }));
}

// An empty font id leaves the widget's font alone, while an empty material id is still set. A
// TMFontIndex outside 0 to 9, such as kNoMaterial, skips the material.
void LocalizeLabel::ApplyFontOf(SystemLanguage language, SystemLanguage current) {
    ILocalizationSource& source = Source();
    std::optional<LabelFont> font = source.FontOf(language);
    if (!font) font = source.FontOf(current);
    if (!font) font = source.FontOf(SystemLanguage::English);
    if (!font) return;
    if (!font->FontId.empty()) SetWidgetFont(font->FontId);
    if (TMFontIndex >= 0 && TMFontIndex < LabelFont::kMaterialSlots)
        SetWidgetMaterial(font->MaterialIds[static_cast<std::size_t>(TMFontIndex)]);
}

void LocalizeLabel::ApplyMaterialOfPresentFont() {
    if (TMFontIndex < 0 || TMFontIndex >= LabelFont::kMaterialSlots) return;
    ILocalizationSource& source = Source();
    // Works backwards from the font already on the widget to its language, whose entry holds the
    // matching materials.
    const auto language = source.LanguageOfFont(WidgetFont());
    if (!language) return;
    if (const auto font = source.FontOf(*language))
        SetWidgetMaterial(font->MaterialIds[static_cast<std::size_t>(TMFontIndex)]);
}

}  // namespace Net::Orvane::Localization
