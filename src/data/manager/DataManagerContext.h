#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data/manager/DataAssetManifest.h"

namespace engine {
class ResourceStore;
}

namespace Trelix6 {

class DataManager;

// What the data manager is built from; the application sets it before the first
// DataManager::Instance().
struct DataManagerContext {
    // The built assets. Null: a store over ResourceStore::defaultRoot("assets").
    std::shared_ptr<engine::ResourceStore> Resources;
    // The resource that names the table assets.
    std::string ManifestPath = DataAssetManifest::kResourcePath;
    // Starts the per-language font loads once the tables are read (the application's font
    // loader fills LanguageFontMaterialsDict and TMFontLanguagesDict). Nothing when empty.
    std::function<void(DataManager&)> InitFonts;
};

}  // namespace Trelix6
