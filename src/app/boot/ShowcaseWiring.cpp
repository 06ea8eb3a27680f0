/*
 * Switches the main screen between the ball showcase and the stage list, and builds the contexts
 * and flow hooks the showcase and the daily reward work through. The switch drives two sets of
 * objects in opposite directions: the showcase's panel and scene through the registry, and the
 * menu's own parts through the menu's root. The hooks find their panel when they are called, so
 * they can be filled before any of these objects exist.
 */
#include "app/boot/ShowcaseWiring.h"

#include "app/boot/MenuWiring.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneFlowHooks.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace Trelix6 {

namespace {

// The main menu's widgets that the showcase takes the place of.
constexpr const char* kStageListParts[] = {"StageListFrame", "StageListWell", "StageList", "StageHeader"};

// Takes a member function so that several hooks can share one null check; without a panel the call
// is dropped.
void WithShowcase(void (UIMainBallSkinPreviewPanel::*op)()) {
    if (UIMainBallSkinPreviewPanel* panel = UIMainBallSkinPreviewPanel::Instance()) (panel->*op)();
}

void SetRegistryActive(const char* field, bool on) {
    if (SceneInstanceManager* r = SceneInstanceManager::Instance()) r->SetActive(field, on);
}

}  // namespace

// The showcase's two objects are switched before the menu is looked up, so they follow the flag
// even when there is no menu panel. The menu's parts then take the opposite value: with on = true
// the list goes inactive, with false it comes back.
void ShowcaseWiring::ShowShowcaseView(bool on) {
    SetRegistryActive("TheUIMainBallSkinPreviewPanel", on);
    SetRegistryActive("TheUIBallSkinGameAsset", on);
    UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
    if (!menu) return;
    engine::GameObject& root = menu->gameObject();
    for (const char* part : kStageListParts)
        if (engine::GameObject* go = root.find(part)) go->setActive(!on);
    // The showcase's scene is drawn by the camera, under the menu's canvas: the menu's
    // ground (the camera's own colour) steps aside while it shows.
    if (engine::GameObject* ground = root.find("Background")) ground->setActive(!on);
}

UIMainBallSkinPreviewPanel::Context ShowcaseWiring::MakeShowcaseContext() {
    UIMainBallSkinPreviewPanel::Context c;
    // An empty instantiate is enough here because only Services and Screens are taken from the
    // menu's context; the rest of it is discarded.
    UIMainMenuPanel::Context menu = MenuWiring::MakeMenuContext({});
    c.Services = menu.Services;
    c.Screens = menu.Screens;
    c.HasSceneStateManager = [] { return !SceneStateManager::IsInstanceNull(); };
    c.IsStageSelectPreview = [] {
        // The null test must come first: the state is read through Instance() only once a state
        // machine is known to exist.
        return !SceneStateManager::IsInstanceNull() &&
               SceneStateManager::Instance().TheMainPreviewState == SceneStateManager::MainPreviewState::StageSelect;
    };
    c.LogEventGoldSpend = [](const std::string& id) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogEventGoldSpend(id);
    };
    c.LogEvent = [](const std::string& name, const std::string& param, const std::string& value) {
        if (ApplicationManager::HasInstance())
            ApplicationManager::Instance().FBaseLogEvent(name, {AnalyticsParam{param, value}});
    };
    return c;
}

UIDailyRewardPanel::Context ShowcaseWiring::MakeDailyRewardContext() {
    UIDailyRewardPanel::Context c;
    c.Services = MenuWiring::MakeMenuContext({}).Services;
    c.SetPreventEmpty = [](bool on) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().SetPreventEmpty(on);
    };
    return c;
}

void ShowcaseWiring::FillSceneFlowHooks(SceneFlowHooks& hooks) {
    hooks.ShowcaseCloseState = [] { WithShowcase(&UIMainBallSkinPreviewPanel::actEnterCloseState); };
    hooks.ShowcasePickData = [] { WithShowcase(&UIMainBallSkinPreviewPanel::PickData); };
    hooks.SetShowcaseGameAssetActive = [](bool on) { SetRegistryActive("TheUIBallSkinGameAsset", on); };
    // The menu opens on the preview its player chose last: the "Balls" button shows while
    // the stage list does.
    hooks.MainMenuShowsStageList = [] {
        UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
        // Without a menu or without the button the answer is false, the same as when the showcase
        // is chosen. activeSelf reads the button's own flag, so the answer holds even while a
        // parent of the menu is inactive.
        engine::Button* balls = menu ? menu->BallSkinPreviewMenuBtn.get() : nullptr;
        return balls && balls->gameObject().activeSelf();
    };
    hooks.ShowStageListInsteadOfShowcase = [] { ShowShowcaseView(false); };
}

}  // namespace Trelix6
