/*
 * Builds the callbacks the shop uses to reach the play screen, analytics and the scene flow, and
 * registers the shop's and the rescue results' components. Panels and pools are looked up in the
 * scene registry at each call, so a callback finds the current object or does nothing. Only the
 * gold counter's lift keeps state between calls, in a small record shared by the copies of its
 * callback.
 */
#include "app/boot/ShopWiring.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "engine/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "screens/menu/shop/ShopComponents.h"
#include "screens/play/PlayScreenPorts.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/rescue/UIGameRescueResultFailurePanel.h"
#include "screens/play/rescue/UIGameRescueResultSuccessPanel.h"

namespace Trelix6 {

namespace {

UIGameMainPanel* HudPanel() {
    SceneInstanceManager* registry = SceneInstanceManager::Instance();
    return registry ? registry->Component<UIGameMainPanel>("TheUIGameMainPanel") : nullptr;
}

}  // namespace

ShopServices ShopWiring::MakeShopServices(MenuWiring::Instantiate instantiate) {
    ShopServices s;
    // The menu context gets a copy of instantiate; the original is moved only on the next line.
    // Swapping the two would hand the menu an emptied function.
    s.Menu = MenuWiring::MakeMenuContext(instantiate).Services;
    s.Instantiate = std::move(instantiate);
    // The heads-up gold counter is the one the player sees all through play, so putting it
    // back also brings back its "+" button as it was before the shop opened.
    struct Lift {
        bool lifted = false;
        bool buttonWasShown = true;
    };
    // Held by shared_ptr because copying a std::function copies its captures: with a plain value,
    // each copy of the services would remember its own state, and a close through one could miss
    // the opening made through another.
    auto lift = std::make_shared<Lift>();
    s.OverlayGameGoldBtn = [lift](bool isOverlay) {
        UIGameMainPanel* hud = HudPanel();
        if (!hud) return;
        // Lifted, the gold counter draws with its own order, above the pop-ups.
        if (engine::GameObject* go = ScreenFields::Find(hud->gameObject(), "GoldBtnCanvas"))
            if (auto* canvas = go->getComponent<engine::Canvas>()) canvas->setOverrideSorting(isOverlay);
        // A missing button counts as shown, since the test below is !button || activeSelf().
        engine::GameObject* button = ScreenFields::Find(hud->gameObject(), "GoldBtn");
        // A second opening over the open shop (a shortage turning it to Gold) keeps the first state.
        if (isOverlay && !lift->lifted) lift->buttonWasShown = !button || button->activeSelf();
        lift->lifted = isOverlay;
        // The second argument is whether the "+" button shows. Opening passes false; closing
        // passes the remembered state. With the button hidden before the shop: open stores false
        // and passes (true, false), a second open stores nothing, and close passes (false, false),
        // so it stays hidden.
        hud->OverayGoldBtn(isOverlay, !isOverlay && lift->buttonWasShown);
    };
    s.IsItemPurchaseShown = [] {
        SceneInstanceManager* registry = SceneInstanceManager::Instance();
        engine::GameObject* purchase = registry ? registry->Get("TheUIGameItemPurchasePanel") : nullptr;
        // Asks activeInHierarchy, so a panel that is itself active under an inactive parent does
        // not count as shown.
        return purchase && purchase->activeInHierarchy();
    };
    s.UpdateGameMascot = [] {
        if (UIGameMainPanel* hud = HudPanel()) hud->UpdateCharSkel();
    };
    s.LogEventGoldSpend = [](const std::string& dataID) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogEventGoldSpend(dataID);
    };
    s.LogEvent = [](const std::string& name, const std::string& key, const std::string& value) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().FBaseLogEvent(name, {{key, value}});
    };
    s.DespawnAllBalls = [] {
        if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
            if (auto* pool = registry->Component<engine::ObjectPool>("ObjectBallPool")) pool->despawnAll();
    };
    s.PlayRescue = [] {
        SceneChangeStateMessage message;
        message.TheSceneState = SceneState::Game;
        message.TheGameModeType = GameModeType::Rescue;
        SceneStateManager::Instance().SendMessage(message);
    };
    return s;
}

void ShopWiring::Register(engine::ComponentRegistry& registry, MenuWiring::Instantiate instantiate,
                          std::shared_ptr<const PlayScreenPorts> ports) {
    using nlohmann::json;
    // This call uses up instantiate, so nothing after it may read the parameter.
    ShopComponents::Register(registry, MakeShopServices(std::move(instantiate)));
    // Each factory captures the shared pointer by value, so the ports live as long as the registry
    // keeps these factories, whatever the caller does with its own pointer.
    registry.add(UIGameRescueResultSuccessPanel::kTypeName,
                 [ports](engine::GameObject& go, const json&) -> engine::Component& {
                     return go.addComponent<UIGameRescueResultSuccessPanel>(ports);
                 });
    registry.add(UIGameRescueResultFailurePanel::kTypeName,
                 [ports](engine::GameObject& go, const json&) -> engine::Component& {
                     return go.addComponent<UIGameRescueResultFailurePanel>(ports);
                 });
}

}  // namespace Trelix6
