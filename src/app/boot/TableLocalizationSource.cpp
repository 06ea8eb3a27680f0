/*
 * Answers the label system's questions from the data manager's tables and the user's saved
 * language. Each query can arrive before the data is there, so it tests every level on the way
 * down and gives nullopt at the first gap; the language falls back to English instead.
 */
#include "app/boot/TableLocalizationSource.h"

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "framework/loader/ResourceAsyncLoader.h"

namespace Trelix6 {

TableLocalizationSource::SystemLanguage TableLocalizationSource::CurrentLanguage() {
    return UserData::HasInstance() ? UserData::Instance().LastLanguage() : SystemLanguage::English;
}

std::optional<std::string> TableLocalizationSource::Text(std::string_view key, SystemLanguage language) {
    if (!DataManager::HasInstance()) return std::nullopt;
    const auto& dict = DataManager::Instance().RawLocalizationDataCollection()->LocalizationDataDict;
    if (!dict) return std::nullopt;
    const auto* row = dict->find(std::string(key));
    // find returns a pointer to the stored entry, which can itself be null, hence the tests of
    // both row and *row; the text below is checked in the same way.
    if (!row || !*row || !(*row)->Text) return std::nullopt;
    const auto* text = (*row)->Text->find(language);
    if (!text || !*text) return std::nullopt;
    return **text;
}

std::optional<TableLocalizationSource::LabelFont> TableLocalizationSource::FontOf(SystemLanguage language) {
    if (!DataManager::HasInstance()) return std::nullopt;
    const auto* entry = DataManager::Instance().LanguageFontMaterialsDict.find(language);
    if (!entry || !*entry) return std::nullopt;
    LabelFont font;
    if ((*entry)->FontAsset) font.FontId = (*entry)->FontAsset->path;
    // The loop stops at the shorter of the two lists, and null materials are skipped. With three
    // materials and a null second one, slots 0 and 2 are filled and slot 1 keeps its default.
    for (std::size_t i = 0; i < font.MaterialIds.size() && i < (*entry)->Materials.size(); ++i)
        if ((*entry)->Materials[i]) font.MaterialIds[i] = (*entry)->Materials[i]->path;
    return font;
}

std::optional<TableLocalizationSource::SystemLanguage> TableLocalizationSource::LanguageOfFont(std::string_view fontId) {
    if (!DataManager::HasInstance()) return std::nullopt;
    const auto* language = DataManager::Instance().TMFontLanguagesDict.find(std::string(fontId));
    if (!language) return std::nullopt;
    return *language;
}

int TableLocalizationSource::PendingLoads() {
    return Net::Orvane::Halcyx::ResourceAsyncLoader::Instance().AsyncCount();
}

}  // namespace Trelix6
