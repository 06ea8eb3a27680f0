/*
 * Turns font rows into asynchronous resource requests, one font and six materials for each
 * language of a row. Load registers each request with the shared ResourceAsyncLoader, whose
 * callbacks pass the results on to the caller's two functions. IsMaterial filters the material
 * results on the way.
 */
#include "framework/localization/LanguageFontLoader.h"

#include "engine/base/ResourceStore.h"
#include "framework/loader/ResourceAsyncLoader.h"

namespace Net::Orvane::Localization {

using Net::Orvane::Halcyx::ResourceAsyncLoader;

bool LanguageFontLoader::IsMaterial(const engine::Resource* resource) {
    if (!resource || !resource->json.is_object()) return false;
    const auto type = resource->json.find("type");
    return type != resource->json.end() && type->is_string() && *type == "material";
}

int LanguageFontLoader::Load(engine::ResourceStore& store, std::span<const FontRow> rows, FontDone fontDone,
                             MaterialDone materialDone) {
    ResourceAsyncLoader& loader = ResourceAsyncLoader::Instance();
    // A row with three languages adds 3 * 7 = 21 requests.
    int requests = 0;
    for (const FontRow& row : rows) {
        for (const SystemLanguage language : row.Languages) {
            auto font = store.loadAsync(row.FontPath, engine::ResourceKind::Json);
            // The callbacks hold copies of the language, slot and function, because they may run
            // after Load has returned. A font result is passed on unchecked.
            loader.RegistLoader(font, [language, fontDone](const std::shared_ptr<engine::ResourceRequest>& r) {
                if (fontDone) fontDone(language, r->result());
            });
            ++requests;
            for (int slot = 0; slot < static_cast<int>(kShadowSuffixes.size()); ++slot) {
                auto material = store.loadAsync(row.MaterialPrefix + kShadowSuffixes[static_cast<std::size_t>(slot)],
                                                engine::ResourceKind::Json);
                loader.RegistLoader(material,
                                    [language, slot, materialDone](const std::shared_ptr<engine::ResourceRequest>& r) {
                                        if (!materialDone) return;
                                        // A rejected material is still reported, as null, so the
                                        // caller hears about slots 0 to 5 either way.
                                        materialDone(language, slot,
                                                     IsMaterial(r->result().get()) ? r->result() : nullptr);
                                    });
                ++requests;
            }
        }
    }
    return requests;
}

}  // namespace Net::Orvane::Localization
