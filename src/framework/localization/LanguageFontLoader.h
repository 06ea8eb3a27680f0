#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/base/SystemLanguage.h"
#include "engine/base/Resource.h"

namespace engine {
class ResourceStore;
}

namespace Net::Orvane::Localization {

// Starts the asynchronous loads of the per-language fonts and their six shadow materials.
// Every language issues its own seven requests, also when it shares its font with others,
// and each is registered with the resource loader so labels wait for it. Font resources
// are JSON font descriptors, materials JSON material records ("type": "material").
class LanguageFontLoader {
public:
    static constexpr std::array<const char*, 6> kShadowSuffixes = {" Shadow",  " Shadow2", " Shadow3",
                                                                    " Shadow4", " Shadow5", " Shadow6"};

    struct FontRow {
        std::vector<SystemLanguage> Languages;
        std::string FontPath;        // e.g. "Fonts & Materials/NotoSans-Medium"
        std::string MaterialPrefix;  // the materials are this followed by a shadow suffix
    };

    using FontDone = std::function<void(SystemLanguage, std::shared_ptr<const engine::Resource>)>;
    // `material` is null when the loaded resource is missing or not a material.
    using MaterialDone = std::function<void(SystemLanguage, int slot, std::shared_ptr<const engine::Resource> material)>;

    // Returns the number of requests started.
    static int Load(engine::ResourceStore& store, std::span<const FontRow> rows, FontDone fontDone,
                    MaterialDone materialDone);
    static bool IsMaterial(const engine::Resource* resource);
};

}  // namespace Net::Orvane::Localization
