#pragma once

#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

// The scene component types of the settings and the small menu pop-ups: "UISettingPanel",
// "UISaveLoadPanel", "UILanguagePanel" (with "buttonTemplate"), "UIHelpPanel",
// "UICSPanel", "UIRatingPanel" and "UITermsPanel".
class SettingsComponents {
public:
    static void Register(engine::ComponentRegistry& registry, const SettingsContext& context);
};

}  // namespace Trelix6
