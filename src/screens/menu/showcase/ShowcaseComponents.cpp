/*
 * Adds the showcase and daily reward component types to the scene registry, each with a function
 * that creates the component on a given object. The two panels receive their contexts through the
 * constructor, and string settings from the scene's JSON are applied right after.
 */
#include "screens/menu/showcase/ShowcaseComponents.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "play/brick/ObjectPreviewBrick.h"
#include "screens/menu/showcase/PreviewBrickView.h"

namespace Trelix6 {

void ShowcaseComponents::Register(engine::ComponentRegistry& registry, UIMainBallSkinPreviewPanel::Context showcase,
                                  UIDailyRewardPanel::Context daily) {
    using nlohmann::json;
    // The context is captured by value, because the function runs later, when Register's
    // parameters are gone.
    registry.add(UIMainBallSkinPreviewPanel::kTypeName,
                 [showcase](engine::GameObject& go, const json& j) -> engine::Component& {
                     auto& panel = go.addComponent<UIMainBallSkinPreviewPanel>(showcase);
                     // A missing or non-string value leaves the panel's own default path in place.
                     if (auto it = j.find("gameAsset"); it != j.end() && it->is_string()) panel.GameAssetPath = *it;
                     return panel;
                 });
    registry.add("ObjectPreviewBrick", [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<ObjectPreviewBrick>();
    });
    registry.add(PreviewBrickView::kTypeName, [](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<PreviewBrickView>();
    });
    registry.add(UIDailyRewardPanel::kTypeName, [daily](engine::GameObject& go, const json& j) -> engine::Component& {
        auto& panel = go.addComponent<UIDailyRewardPanel>(daily);
        // Each style is optional by itself, so a scene may override one and keep the other's
        // default.
        if (auto it = j.find("pastStyle"); it != j.end() && it->is_string()) panel.DailyPastBGSpr = *it;
        if (auto it = j.find("willStyle"); it != j.end() && it->is_string()) panel.DailyWillBGSpr = *it;
        return panel;
    });
}

}  // namespace Trelix6
