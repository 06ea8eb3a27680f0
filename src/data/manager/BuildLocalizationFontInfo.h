#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/SystemLanguage.h"

namespace Trelix6 {

// One font of the per-language font table: the languages drawn with it and where its font
// asset and shadow materials are. Only Languages, ResourceOutputFontAssetPath and
// ResourceMaterialPathNameOnly are read at run time; the rest is for the font build.
struct BuildLocalizationFontInfo {
    std::vector<Net::Orvane::Localization::SystemLanguage> Languages;
    std::string FontAssetPath;
    std::string OutputAssetPath;
    std::string ResourceOutputFontAssetPath;
    std::string MaterialPathNameOnly;
    std::string ResourceMaterialPathNameOnly;  // the materials are this followed by " Shadow", " Shadow2" ...
    std::int32_t AtlasWidth = 0;
    std::int32_t AtlasHeight = 0;
};

}  // namespace Trelix6
