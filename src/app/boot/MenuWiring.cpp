/*
 * Builds the table of functions through which the main menu reaches the scene flow, the registry,
 * ads and analytics, and fills the hooks by which the flow calls back into the menu. Menu requests
 * for another scene become SceneChangeStateMessage objects handed to SceneStateManager. The
 * service functions capture nothing and look up their managers when they run; only the screens and
 * links objects live here, as statics. Several lookups test for a missing manager and answer with
 * a neutral value such as Title, null or zero.
 */
#include "app/boot/MenuWiring.h"

#include "app/boot/ShowcaseWiring.h"

#include "app/boot/AppMenuScreens.h"
#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneFlowHooks.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/standins/LoggedPlatformLinks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "services/ads/ADManager.h"

namespace Trelix6 {

namespace {

// Arguments left out still go into the message: PlayInfinity sends Game, Infinity and index 0,
// while GoToMainMenu sends Main with Normal and 0.
void Send(SceneState state, GameModeType mode = GameModeType::Normal, std::int32_t index = 0) {
    SceneChangeStateMessage message;
    message.TheSceneState = state;
    message.TheGameModeType = mode;
    message.IntValue = index;
    SceneStateManager::Instance().SendMessage(message);
}

MenuSceneState StateNow() {
    // Before the state manager exists the menu is told Title, the same answer as the fallback
    // after the switch.
    if (SceneStateManager::IsInstanceNull()) return MenuSceneState::Title;
    switch (SceneStateManager::Instance().TheState) {
        case SceneState::Title: return MenuSceneState::Title;
        case SceneState::Main: return MenuSceneState::Main;
        case SceneState::Game: return MenuSceneState::Game;
    }
    return MenuSceneState::Title;
}

IAdService* Ads() { return ApplicationManager::Services().Ads.get(); }

// Takes a pointer to a member function, so one null check and one log line serve the three main
// menu hooks.
void WithMenu(const char* what, void (UIMainMenuPanel::*op)()) {
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
        (menu->*op)();
    else
        engine::Log::info(std::string("MenuWiring: no main menu for ") + what);
}

}  // namespace

UIMainMenuPanel::Context MenuWiring::MakeMenuContext(Instantiate instantiate) {
    // Static because the context stores only their addresses; as plain locals they would be gone
    // when the menu uses them. Each further call hands out these same two objects.
    static AppMenuScreens screens;
    static LoggedPlatformLinks links;
    UIMainMenuPanel::Context context;
    context.Screens = &screens;
    context.Links = &links;
    context.Instantiate = std::move(instantiate);

    MenuServices& s = context.Services;
    s.SceneState = &StateNow;
    s.PlayNormalStage = [](std::int32_t index) { Send(SceneState::Game, GameModeType::Normal, index); };
    s.PlayInfinity = [] { Send(SceneState::Game, GameModeType::Infinity); };
    s.GoToMainMenu = [] { Send(SceneState::Main); };
    s.EnterBallSkinPreview = [] {
        ShowcaseWiring::ShowShowcaseView(true);
        SceneStateManager::Instance().actEnterBallSkinState();
    };
    s.EnterStageSelectPreview = [] {
        ShowcaseWiring::ShowShowcaseView(false);
        SceneStateManager::Instance().actEnterStageSelectState();
    };
    s.IsResultPanel = [](const Net::Orvane::Halcyx::UIPopup& popup) {
        // The hook is read when the question is asked, so one filled after this context was made
        // still counts; an empty hook means no.
        const auto& hook = ApplicationManager::Hooks().IsResultPanel;
        return hook ? hook(popup) : false;
    };
    s.QueueRewardInfo = [](std::function<void()> start) {
        SceneStateManager::Instance().UserRewardInfoQueue.push_back(std::move(start));
    };
    s.TakeRewardInfo = []() -> std::function<void()> {
        if (SceneStateManager::IsInstanceNull()) return {};
        auto& queue = SceneStateManager::Instance().UserRewardInfoQueue;
        if (queue.empty()) return {};
        // Moved out before pop_front destroys the element. The caller gets the function without
        // its having run, and an empty one when nothing waits, so it must test before calling.
        // Queueing A and then B gives A first.
        std::function<void()> next = std::move(queue.front());
        queue.pop_front();
        return next;
    };
    s.RegistryField = [](std::string_view field) -> engine::GameObject* {
        SceneInstanceManager* registry = SceneInstanceManager::Instance();
        return registry ? registry->Get(field) : nullptr;
    };
    s.RefreshUIScreen = [](float remainder) {
        if (SceneInstanceManager* registry = SceneInstanceManager::Instance()) registry->RefreshUIScreen(remainder);
    };
    s.IsRewardedShowable = [] { return Ads() && Ads()->IsShowable(); };
    s.ShowRewarded = [](std::function<void()> click, std::function<void()> success, std::function<void()> fail) {
        using Net::Orvane::Service::ADManager;
        // No ad ready: no handler runs.
        if (!ADManager::HasInstance() ||
            !ADManager::Instance().TheRewardVideoAdStructs[0].CheckNShow(std::move(click), std::move(success), std::move(fail)))
            engine::Log::info("MenuWiring: no rewarded ad to show");
    };
    s.StartCheckAD = [](engine::Behaviour& owner, int key, engine::Button* button) {
        ApplicationManager::Instance().StartCheckAD(owner, static_cast<ApplicationManager::ADKeyType>(key), nullptr, button);
    };
    s.BannerHeight = [] { return 0.0f; };
    s.LogEventService = [](std::string_view category, std::string_view value) {
        ApplicationManager::Instance().LogEventService(std::string(category), std::string(value));
    };
    s.LogEvent = [](std::string_view name, std::string_view parameter, std::string_view value) {
        ApplicationManager::Instance().FBaseLogEvent(std::string(name), {{std::string(parameter), std::string(value)}});
    };
    s.CommonCurve = [](float t) {
        if (SceneStateManager::IsInstanceNull()) return t;
        const auto& curve = SceneStateManager::Instance().CommonCurve;
        return curve ? curve(t) : t;
    };
    s.LastSelectedPosition = []() -> engine::Vector3 {
        if (!ApplicationManager::HasInstance()) return {};
        engine::GameObject* go = ApplicationManager::Instance().LastSelectedGO.get();
        // The origin stands for no selection, so a caller cannot tell that from an object placed
        // there.
        return go ? go->transform().position() : engine::Vector3{};
    };
    s.QuitApplication = [] { engine::Engine::get().requestQuit(); };
    // Must follow the assignment of RegistryField above, or the screens would receive an empty
    // function.
    screens.RegistryField = s.RegistryField;
    return context;
}

void MenuWiring::FillSceneFlowHooks(SceneFlowHooks& hooks) {
    hooks.MainMenuSetup = [] { WithMenu("its set-up", &UIMainMenuPanel::Setup); };
    hooks.MainMenuUpdateSkin = [] { WithMenu("its skin colouring", &UIMainMenuPanel::UpdateSkin); };
    hooks.CheckParadeReward = [] { WithMenu("the parade check", &UIMainMenuPanel::CheckParadeReward); };
}

}  // namespace Trelix6
