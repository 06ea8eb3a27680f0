/*
 * Hands the component registry one factory per menu type name; each takes a game object and its
 * JSON, adds the component to the object and returns it. Types that need nothing from outside
 * share one template, while the rest are built with the services they call, and two of them also
 * read optional JSON keys. The factories capture their own copies, so the caller's context need
 * not outlive the registration.
 */
#include "screens/menu/MenuComponents.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/menu/UICommonNotification.h"
#include "screens/menu/UIExitPanel.h"
#include "screens/menu/UIGetRewardInfoItemPanel.h"
#include "screens/menu/UIStageSelectCellViewItemPanel.h"
#include "screens/menu/UIStageSelectItemPanel.h"
#include "screens/menu/UserRewardItem.h"
#include "screens/menu/parade/UIParadeRewardPanel.h"
#include "screens/menu/starpass/UIStarPassCellViewItemPanel.h"
#include "screens/menu/starpass/UIStarPassPopupPanel.h"

namespace Trelix6 {

namespace {

using nlohmann::json;

// T is built without arguments and the object's JSON is ignored, so a type that gains a
// constructor argument or a setting needs a factory of its own.
template <class T>
void AddPlain(engine::ComponentRegistry& registry, const char* type) {
    registry.add(type, [](engine::GameObject& go, const json&) -> engine::Component& { return go.addComponent<T>(); });
}

}  // namespace

void MenuComponents::Register(engine::ComponentRegistry& registry, UIMainMenuPanel::Context context) {
    registry.add(UIMainMenuPanel::kTypeName, [context](engine::GameObject& go, const json& j) -> engine::Component& {
        // One captured context serves each panel this factory builds, so the row height goes into
        // a copy; otherwise one object's setting would carry over to the next.
        UIMainMenuPanel::Context c = context;
        // A missing key, or one that is not a number, leaves the context's RowHeight in force.
        if (auto it = j.find("rowHeight"); it != j.end() && it->is_number()) c.RowHeight = it->get<float>();
        auto& panel = go.addComponent<UIMainMenuPanel>(std::move(c));
        // The styles are written to the finished panel, not the context; a missing or non-text
        // value keeps the panel's own default.
        if (auto it = j.find("clearStyle"); it != j.end() && it->is_string()) panel.StageSelectClearSprite = *it;
        if (auto it = j.find("progressStyle"); it != j.end() && it->is_string()) panel.StageSelectProgressSprite = *it;
        return panel;
    });
    AddPlain<UIStageSelectCellViewItemPanel>(registry, UIStageSelectCellViewItemPanel::kTypeName);
    AddPlain<UIStageSelectItemPanel>(registry, UIStageSelectItemPanel::kTypeName);
    AddPlain<UserRewardItem>(registry, UserRewardItem::kTypeName);
    AddPlain<UIGetRewardInfoItemPanel>(registry, UIGetRewardInfoItemPanel::kTypeName);
    AddPlain<UICommonNotification>(registry, UICommonNotification::kTypeName);
    // The quit function may be empty; the panel then asks the engine to quit.
    registry.add(UIExitPanel::kTypeName, [quit = context.Services.QuitApplication](engine::GameObject& go,
                                                                                   const json&) -> engine::Component& {
        return go.addComponent<UIExitPanel>(quit);
    });
    registry.add(UIStarPassPopupPanel::kTypeName, [context](engine::GameObject& go, const json&) -> engine::Component& {
        return go.addComponent<UIStarPassPopupPanel>(UIStarPassPopupPanel::Context{context.Services, context.Instantiate});
    });
    AddPlain<UIStarPassCellViewItemPanel>(registry, UIStarPassCellViewItemPanel::kTypeName);
    registry.add(UIParadeRewardPanel::kTypeName, [services = context.Services](engine::GameObject& go,
                                                                               const json& j) -> engine::Component& {
        auto& panel = go.addComponent<UIParadeRewardPanel>(services);
        // Entries that are not numbers are skipped and leave no gap: 0.1, "x", 0.5 gives two
        // spots, the second being 0.5.
        if (auto it = j.find("splineNormT"); it != j.end() && it->is_array())
            for (const json& t : *it)
                if (t.is_number()) panel.SplineNormT.push_back(t.get<float>());
        return panel;
    });
}

}  // namespace Trelix6
