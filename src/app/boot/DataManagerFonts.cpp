/*
 * Empties both font dictionaries, adds a blank entry per language and then starts the loads, whose
 * completions fill those entries. The entries have to exist before the loads start, since a
 * completion only looks its language up and is dropped when it finds nothing.
 */
#include "app/boot/DataManagerFonts.h"

#include <vector>

#include "data/manager/DataManager.h"
#include "engine/base/Log.h"
#include "framework/localization/LanguageFontLoader.h"

namespace Trelix6 {

using Net::Orvane::Localization::LanguageFontLoader;

int DataManagerFonts::InitFonts(DataManager& manager) {
    manager.LanguageFontMaterialsDict.clear();
    manager.TMFontLanguagesDict.clear();
    // Without a resource store both dictionaries stay empty and no request is made.
    if (!manager.Resources()) {
        engine::Log::error("DataManager: no resources to load the fonts from");
        return 0;
    }
    std::vector<LanguageFontLoader::FontRow> rows;
    for (const BuildLocalizationFontInfo& info : DataManager::TheBuildLocalizationFontInfo) {
        rows.push_back({info.Languages, info.ResourceOutputFontAssetPath, info.ResourceMaterialPathNameOnly});
        for (const auto language : info.Languages) {
            auto entry = std::make_shared<LanguageFontMaterials>();
            entry->Language = language;
            manager.LanguageFontMaterialsDict.add(language, entry);
        }
    }
    // The completions find the manager's entries again: the manager lives to the end of
    // the process, but tests reset it, so each completion checks it is still the same one.
    auto entryOf = [&manager](DataManager::SystemLanguage language) -> std::shared_ptr<LanguageFontMaterials> {
        // The captured reference is only compared by address until this test passes, so a manager
        // that is gone is not read through it.
        if (!DataManager::HasInstance() || &DataManager::Instance() != &manager) return nullptr;
        auto* found = manager.LanguageFontMaterialsDict.find(language);
        return found ? *found : nullptr;
    };
    return LanguageFontLoader::Load(
        *manager.Resources(), rows,
        [entryOf, &manager](DataManager::SystemLanguage language, std::shared_ptr<const engine::Resource> font) {
            auto entry = entryOf(language);
            if (!entry) return;
            entry->FontAsset = font;
            // A null font is kept in the entry but has no path to be filed under. The look-up
            // before the add keeps the first language when several share a font.
            if (font && !manager.TMFontLanguagesDict.find(font->path)) manager.TMFontLanguagesDict.add(font->path, language);
        },
        [entryOf](DataManager::SystemLanguage language, int slot, std::shared_ptr<const engine::Resource> material) {
            auto entry = entryOf(language);
            if (entry && slot >= 0 && slot < LanguageFontMaterials::kMaterialSlots)
                entry->Materials[static_cast<std::size_t>(slot)] = std::move(material);
        });
}

}  // namespace Trelix6
