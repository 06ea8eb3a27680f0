/*
 * Registers one factory per panel type under its kTypeName, so that a scene can create these
 * panels by name. Six types share the Add template, which ignores the JSON; the language panel has
 * its own factory because it reads a setting from it.
 */
#include "screens/menu/settings/SettingsComponents.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/menu/settings/UICSPanel.h"
#include "screens/menu/settings/UIHelpPanel.h"
#include "screens/menu/settings/UILanguagePanel.h"
#include "screens/menu/settings/UIRatingPanel.h"
#include "screens/menu/settings/UISaveLoadPanel.h"
#include "screens/menu/settings/UISettingPanel.h"
#include "screens/menu/settings/UITermsPanel.h"

namespace Trelix6 {

namespace {

using nlohmann::json;

template <class T>
void Add(engine::ComponentRegistry& registry, const SettingsContext& context) {
    // The context is captured by value because the factory is called after Register has returned,
    // when the reference may no longer be valid.
    registry.add(T::kTypeName, [context](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<T>(context);
    });
}

}  // namespace

void SettingsComponents::Register(engine::ComponentRegistry& registry, const SettingsContext& context) {
    Add<UISettingPanel>(registry, context);
    Add<UISaveLoadPanel>(registry, context);
    Add<UIHelpPanel>(registry, context);
    Add<UICSPanel>(registry, context);
    Add<UIRatingPanel>(registry, context);
    Add<UITermsPanel>(registry, context);
    registry.add(UILanguagePanel::kTypeName, [context](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& panel = go.addComponent<UILanguagePanel>(context);
        // A missing or non-string value leaves the panel's default template name in place.
        if (auto it = j.find("buttonTemplate"); it != j.end() && it->is_string()) panel.ButtonTemplate = *it;
        return panel;
    });
}

}  // namespace Trelix6
