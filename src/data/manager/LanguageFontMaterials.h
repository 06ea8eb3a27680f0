#pragma once

#include <array>
#include <memory>

#include "engine/base/SystemLanguage.h"
#include "engine/base/Resource.h"

namespace Trelix6 {

// The font and the shadow materials of one language, filled in by the font loads as they
// complete. Slots 0 to 5 take the six shadow materials; 6 to 9 stay empty.
struct LanguageFontMaterials {
    static constexpr int kMaterialSlots = 10;
    static constexpr int kShadowMaterials = 6;

    Net::Orvane::Localization::SystemLanguage Language{};
    std::shared_ptr<const engine::Resource> FontAsset;  // null until its load completes
    std::array<std::shared_ptr<const engine::Resource>, kMaterialSlots> Materials{};
};

}  // namespace Trelix6
