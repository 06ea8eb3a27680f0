/*
 * Connects three sides with function objects: the scene flow's hooks call into GameManager and the
 * heads-up panel, the play screens' ports call out to the application, ads and registry, and
 * SendPlay and SendMain turn requests for another scene into messages for SceneStateManager. The
 * functions capture nothing and find their target at each call, so they hold no pointer to objects
 * of an earlier scene. Where they test for a missing target they skip the call or return a neutral
 * value; the stage starts also log an error.
 */
#include "app/boot/PlayWiring.h"

#include "app/boot/AppPlayPopups.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/ports/IAdService.h"
#include "engine/base/Log.h"
#include "play/core/Constant.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"
#include "services/ads/ADManager.h"
#include "screens/play/StandInPlayPopups.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/rescue/UIGameRescueResultPopupPanel.h"
#include "screens/play/result/UIGameResultPopupPanel.h"

namespace Trelix6 {

namespace {

// The main scene's play controller; logs once a call when there is none.
GameManager* Manager(const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm) engine::Log::error(std::string("PlayWiring: no play controller for ") + what);
    return gm;
}

const char* ModeName(GameModeType mode) {
    switch (mode) {
        case GameModeType::Normal: return "Normal";
        case GameModeType::Infinity: return "Infinity";
        case GameModeType::Rescue: return "Rescue";
    }
    // Reached only by a value outside the three cases, such as one cast from a number; it reads as
    // Normal.
    return "Normal";
}

}  // namespace

void PlayWiring::FillSceneFlowHooks(SceneFlowHooks& hooks) {
    hooks.StartStage = [](int stageIndex, bool) {
        if (GameManager* gm = Manager("the stage start")) gm->StartStage(stageIndex);
    };
    hooks.StartGameModeInfinity = [] {
        if (GameManager* gm = Manager("the Infinity start")) gm->StartGameModeInfinity();
    };
    hooks.StartGameModeRescue = [] {
        if (GameManager* gm = Manager("the rescue start")) gm->StartGameModeRescue();
    };
    hooks.SetReadyPressTouch = [](bool ready) {
        // This lookup uses GameManager::Instance() directly, so a missing controller or aiming
        // object is passed over without the error that Manager logs.
        if (GameManager* gm = GameManager::Instance())
            if (BallDragController* drag = gm->Context().Scene.TheBallDragController.get()) drag->SetReadyPressTouch(ready);
    };
    hooks.DoScoreDirector = [](int score, engine::Vector3 position) {
        if (GameManager* gm = GameManager::Instance()) gm->DoScoreDirector(score, position);
    };
    hooks.RunningModeName = []() -> std::string {
        GameManager* gm = GameManager::Instance();
        return gm ? ModeName(gm->TheWorld().LastGameModeType()) : "Normal";
    };
}

// Only hands the message over; what follows is up to SceneStateManager. The stage index is passed
// on for any mode without a check.
void PlayWiring::SendPlay(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd) {
    SceneChangeStateMessage message;
    message.TheSceneState = SceneState::Game;
    message.TheGameModeType = mode;
    message.IntValue = stageIndex;
    message.NeedCheckAds = needCheckAds;
    message.ForceAd = forceAd;
    SceneStateManager::Instance().SendMessage(message);
}

void PlayWiring::SendMain() {
    SceneChangeStateMessage message;
    message.TheSceneState = SceneState::Main;
    SceneStateManager::Instance().SendMessage(message);
}

namespace {

UIGameMainPanel* HudPanel() {
    // Looked up by field name on each use instead of being kept. A missing registry gives null, so
    // callers must test the result.
    SceneInstanceManager* registry = SceneInstanceManager::Instance();
    return registry ? registry->Component<UIGameMainPanel>("TheUIGameMainPanel") : nullptr;
}

}  // namespace

void PlayWiring::FillHudHooks(SceneFlowHooks& hooks) {
    hooks.OnClickPauseBtn = [] {
        if (UIGameMainPanel* panel = HudPanel()) panel->OnClickPauseBtn();
    };
    hooks.HudAppPause = [](bool paused) {
        if (UIGameMainPanel* panel = HudPanel()) panel->OnHudAppPause(paused);
    };
    hooks.IsResultPanel = [](const Net::Orvane::Halcyx::UIPopup& popup) {
        // Casting the address makes a failed dynamic_cast give null instead of throwing, so any
        // other popup is answered with false. Classes derived from either panel match too.
        return dynamic_cast<const UIGameResultPopupPanel*>(&popup) != nullptr ||
               dynamic_cast<const UIGameRescueResultPopupPanel*>(&popup) != nullptr;
    };
}

std::shared_ptr<PlayScreenPorts> PlayWiring::MakePlayScreenPorts() {
    auto ports = std::make_shared<PlayScreenPorts>();
    ports->PlayGame = [](GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd) {
        SendPlay(mode, stageIndex, needCheckAds, forceAd);
    };
    ports->GoToMainMenu = [] { SendMain(); };
    ports->IsGameState = &PlayWiring::IsGameState;
    ports->Field = [](std::string_view field) -> engine::GameObject* {
        SceneInstanceManager* registry = SceneInstanceManager::Instance();
        return registry ? registry->Get(field) : nullptr;
    };
    ports->SetPreventEmpty = [](bool block) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().SetPreventEmpty(block);
    };
    ports->PreventEmptyCount = [] {
        return ApplicationManager::HasInstance() ? ApplicationManager::Instance().PreventEmptyCount() : 0;
    };
    ports->LogInGameFlowEvent = [](const std::string& key, const std::string& value) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogInGameFlowEvent(key, value);
    };
    ports->LogServiceEtc = [](const std::string& value) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogEventService("Etc", value);
    };
    ports->CommonCurve = [](float t) {
        // Here curve is a pointer to the stored callable. The next line tests it twice: first for
        // a missing state manager, then for an empty callable. Either way t comes back unchanged,
        // so 0.25 stays 0.25 and the curve is a straight line.
        const auto& curve = SceneStateManager::IsInstanceNull() ? nullptr : &SceneStateManager::Instance().CommonCurve;
        return curve && *curve ? (*curve)(t) : t;
    };
    ports->IsRewardedShowable = [] {
        IAdService* ads = ApplicationManager::Services().Ads.get();
        return ads && ads->IsShowable();
    };
    ports->LogEventService = [](const std::string& key, const std::string& value) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogEventService(key, value);
    };
    ports->LogEventGoldSpend = [](const std::string& dataID) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().LogEventGoldSpend(dataID);
    };
    // The handlers are given up to CheckNShow with std::move and must not be used after it. A
    // missing ADManager short-circuits the test, so Instance() is not called then.
    ports->ShowRewarded = [](std::function<void()> click, std::function<void()> success, std::function<void()> fail) {
        using Net::Orvane::Service::ADManager;
        // No ad ready: no handler runs.
        if (!ADManager::HasInstance() ||
            !ADManager::Instance().TheRewardVideoAdStructs[0].CheckNShow(std::move(click), std::move(success), std::move(fail)))
            engine::Log::info("play screens: no rewarded ad to show");
    };
    ports->IsAdShowing = [] {
        IAdService* ads = ApplicationManager::Services().Ads.get();
        return ads && (ads->IsInterstitialShowing() || ads->IsRewardedShowing());
    };
    // The key travels as a plain int and the cast checks no range, so callers must pass a value
    // that ADKeyType defines.
    ports->StartCheckAD = [](engine::Behaviour& owner, int key, engine::Selectable* button) {
        if (ApplicationManager::HasInstance())
            ApplicationManager::Instance().StartCheckAD(owner, static_cast<Constant::ADKeyType>(key), nullptr, button);
    };
    // Gives the zero vector both without an application object and without a selected object.
    ports->LastSelectedPosition = []() -> engine::Vector3 {
        if (!ApplicationManager::HasInstance()) return {};
        engine::GameObject* go = ApplicationManager::Instance().LastSelectedGO.get();
        return go ? go->transform().position() : engine::Vector3{};
    };
    // Field must be assigned before this line, since its current value is handed to the pop-ups;
    // placed earlier, this would pass them an empty function.
    ports->Popups = std::make_shared<AppPlayPopups>(ports->Field);
    return ports;
}

// The null test comes first, so the answer is false while no state manager exists.
bool PlayWiring::IsGameState() {
    return !SceneStateManager::IsInstanceNull() && SceneStateManager::Instance().TheState == SceneState::Game;
}

}  // namespace Trelix6
