/*
 * Holds the application-wide object that carries the service and hook tables, timers, input
 * blocking, the back key and analytics events. The tables live beside the object, so they can be
 * configured before it is created; whichever comes second connects the analytics sink. Each frame,
 * update handles the back key, and a late hook then saves changed user data and flushes analytics.
 * Ad checks run as routines on the panels that ask for them, while their handles are kept here,
 * one slot per key.
 */
#include "app/flow/ApplicationManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/analytics/AnalyticsEvents.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/sound/SoundManager.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

using Net::Orvane::Halcyx::UIPopup;

struct Statics {
    engine::SceneSingleton<ApplicationManager> instance;
    AppServices services;
    SceneFlowHooks hooks;
};

// A function-local static is built on first use, so other static initialisers can call in without
// depending on the order of translation units.
Statics& S() {
    static Statics statics;
    return statics;
}

float FrameTime(bool realtime) {
    return realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

engine::Routine etorDelay(float delay, bool realtime, std::function<void()> action) {
    if (realtime)
        co_await engine::WaitRealSeconds{delay};
    else
        co_await engine::WaitSeconds{delay};
    if (action) action();
}

engine::Routine etorWhile(std::function<bool(float)> condition, std::function<void()> endAction, bool realtime,
                          bool skipOneFrame) {
    // The skipped frame passes before the clock starts, so it is not counted in elapsed.
    if (skipOneFrame) co_await engine::NextFrame{};
    // Starting one frame below zero makes the first addition cancel out, so the condition first
    // sees 0. At a steady 0.02 s frame it is then given 0, 0.02, 0.04 and so on.
    float elapsed = -FrameTime(realtime);
    while (true) {
        elapsed += FrameTime(realtime);
        // An empty condition ends the loop at once, and endAction still runs.
        if (!condition || !condition(elapsed)) break;
        co_await engine::NextFrame{};
    }
    if (endAction) endAction();
}

// Polls once a frame and has no end of its own; it runs until its handle or its owner stops it. It
// only turns the button on: an ad that stops being showable does not turn it off again.
// hasButtonGO is passed separately because a weak reference to a destroyed object reads as null,
// which would look like no object having been given.
engine::Routine etorCheckAD(engine::WeakRef<engine::GameObject> buttonGO, engine::WeakRef<engine::Selectable> button,
                            bool hasButtonGO) {
    while (true) {
        IAdService* ads = ApplicationManager::Services().Ads.get();
        if (ads && ads->IsShowable()) {
            if (hasButtonGO) {
                if (engine::GameObject* go = buttonGO.get(); go && !go->activeInHierarchy()) go->setActive(true);
            } else if (engine::Selectable* b = button.get(); b && !b->interactable()) {
                b->setInteractable(true);
            }
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace

// Creates the object on first use, so merely asking for it has a side effect. Code that should not
// bring it to life asks HasInstance first.
ApplicationManager& ApplicationManager::Instance() {
    if (ApplicationManager* app = S().instance.get()) return *app;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    ApplicationManager& app = go.addComponent<ApplicationManager>();
    S().instance.set(app);
    return app;
}

bool ApplicationManager::HasInstance() { return S().instance.has(); }

void ApplicationManager::Initialize() {
    // Also makes a second call harmless, but if Instance() already created the object elsewhere,
    // the managers below are not initialised from here.
    if (HasInstance()) return;
    Instance();
    // The record codec is fixed at build time (every record's layout is generated code), so
    // there is no resolver chain to register.
    DataManager::Initialize();
    UserData::Initialize();
    Net::Orvane::Halcyx::SoundManager::Initialize();
}

// Replaces both tables as a whole. Raw pointers taken from the old services must not be kept
// across this call. An existing object gets the new sink here; one created later picks it up in
// onCreate.
void ApplicationManager::Configure(AppServices services, SceneFlowHooks hooks) {
    S().services = std::move(services);
    S().hooks = std::move(hooks);
    if (ApplicationManager* app = S().instance.get()) app->analytics_.SetSink(S().services.Analytics);
}

AppServices& ApplicationManager::Services() { return S().services; }
SceneFlowHooks& ApplicationManager::Hooks() { return S().hooks; }

void ApplicationManager::ResetForTests() {
    S().instance.reset();
    S().services = {};
    S().hooks = {};
}

void ApplicationManager::onCreate() {
    gameObject().dontDestroyOnLoad();
    Constant::InitGridAroundRelativeXY();
    LastSelectedGO = &gameObject();
    SetupScreen();
    analytics_.SetSink(S().services.Analytics);
    // After every behaviour's late update, so changes made there are saved this frame.
    lateHook_ = engine::Engine::get().addHook(engine::Engine::Phase::LateUpdate, [life = life(), this] {
        if (life->alive) LateFrame();
    });
}

void ApplicationManager::onDestroy() {
    // The hook captures this, so it is taken out before the object goes; the alive test inside it
    // covers a call that comes in between.
    if (lateHook_) engine::Engine::get().removeHook(lateHook_);
    lateHook_ = 0;
    // Clears the slot only while it still points here, so a late destruction cannot wipe out a
    // newer instance.
    if (S().instance.get() == this) S().instance.reset();
}

void ApplicationManager::SetupScreen() {
    const engine::Screen& screen = engine::Engine::get().screen();
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    // Despite the name this is height over width: a 1080 by 1920 screen gives about 1.78, and the
    // inverse gives 0.5625.
    ScreenWHRatio = height / width;
    InvScreenWHRatio = 1.0f / ScreenWHRatio;
    // The height is pinned to the reference and the width follows the screen's shape. The scale
    // below is therefore under 1 only on screens narrower than the reference; wider ones stay at
    // 1.
    PreferUIResolution = {width * kReferenceHeight / height, kReferenceHeight};
    PreferWidthScale = std::min(1.0f, PreferUIResolution.x / kReferenceWidth);
    // The density is a real number: "420" or "403.411", never cut to a whole one.
    char dpi[32];
    std::snprintf(dpi, sizeof dpi, "%.7g", static_cast<double>(screen.dpi()));
    engine::Log::info("WIDTH:" + std::to_string(screen.width()) + ", HEIGHT:" + std::to_string(screen.height()) +
                      ", DPI:" + dpi);
}

// Counts nested blocks, so the input blocker goes away only with the last release. From 0, two
// blocks and one release leave 1 and the blocker stays; the next release leaves 0 and hides it. A
// release too many is held at 0. The count moves even without a registry, since the back key reads
// it too.
void ApplicationManager::SetPreventEmpty(bool isActive) {
    const int before = preventEmptyCount_;
    preventEmptyCount_ = std::max(0, before + (isActive ? 1 : -1));
    SceneInstanceManager* registry = SceneInstanceManager::Instance();
    if (!registry) return;
    if (isActive && preventEmptyCount_ == 1)
        registry->SetActive("PreventEmptyTrans", true);
    else if (!isActive && before - 1 <= 0)
        registry->SetActive("PreventEmptyTrans", false);
}

engine::RoutineHandle ApplicationManager::DelayCall(float delay, std::function<void()> action) {
    return startRoutine(etorDelay(delay, false, std::move(action)));
}

engine::RoutineHandle ApplicationManager::DelayRealtimeCall(float delay, std::function<void()> action) {
    return startRoutine(etorDelay(delay, true, std::move(action)));
}

engine::RoutineHandle ApplicationManager::WhileCall(std::function<bool(float)> conditionFunc,
                                                    std::function<void()> endAction, bool realtime,
                                                    bool skipOneFrame) {
    return startRoutine(etorWhile(std::move(conditionFunc), std::move(endAction), realtime, skipOneFrame));
}

// Turns the button off and starts the poll that turns it on once an ad can be shown. When both an
// object and a selectable are given, only the object is used.
void ApplicationManager::StartCheckAD(engine::Behaviour& owner, ADKeyType key, engine::GameObject* aButtonGO,
                                      engine::Selectable* aButton) {
    const auto slot = static_cast<std::size_t>(key);
    if (slot >= checkADSlots_.size()) {
        engine::Log::error("ApplicationManager.StartCheckAD: no ad slot " + std::to_string(slot));
        return;
    }
    if (aButtonGO)
        aButtonGO->setActive(false);
    else if (aButton)
        aButton->setInteractable(false);
    // The old poll has to stop before its handle is overwritten; otherwise it would keep running
    // with no handle left here to stop it.
    checkADSlots_[slot].stop();
    // Started on the owner rather than on this object, so the poll belongs to the panel that shows
    // the button.
    checkADSlots_[slot] = owner.startRoutine(etorCheckAD(aButtonGO, aButton, aButtonGO != nullptr));
}

void ApplicationManager::StopCheckAD(engine::Behaviour&, ADKeyType key) {
    const auto slot = static_cast<std::size_t>(key);
    if (slot >= checkADSlots_.size()) return;
    checkADSlots_[slot].stop();
    checkADSlots_[slot].reset();
}

bool ApplicationManager::IsCheckADRunning(ADKeyType key) const {
    const auto slot = static_cast<std::size_t>(key);
    return slot < checkADSlots_.size() && checkADSlots_[slot].isRunning();
}

std::string ApplicationManager::GetCountryCode() const {
    std::string code = S().services.Device ? S().services.Device->CountryCode() : std::string();
    // "AA" stands in both for a missing device service and for an empty code. The unsigned char
    // below matters because toupper is undefined for negative values.
    if (code.empty()) code = "AA";
    std::ranges::transform(code, code.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return code;
}

ApplicationManager::SystemLanguage ApplicationManager::GetLanguageCode() {
    IDeviceInfo* device = S().services.Device.get();
    if (!device) return SystemLanguage::English;
    // The platform's own language wins; the helper's code is consulted only when that is unknown,
    // and only for Hindi and Persian.
    if (auto known = device->SystemLanguageOf()) return *known;
    const std::string helper = device->HelperLanguageCode();
    if (helper == "hi") return SystemLanguage::Hindi;
    if (helper == "fa") return SystemLanguage::Persian;
    return SystemLanguage::English;
}

void ApplicationManager::FBaseLogEvent(std::string name, AnalyticsParams parameters) {
    analytics_.Log(std::move(name), std::move(parameters));
}

void ApplicationManager::Send(AnalyticsGate& gate, const std::vector<AnalyticsGate::Event>& events) {
    for (const auto& e : events) gate.Log(e.Name, e.Params);
}

void ApplicationManager::LogInGameFlowEvent(const std::string& key, const std::string& value) {
    Send(analytics_, {AnalyticsEvents::InGameFlow(key, value)});
}

void ApplicationManager::LogEventService(const std::string& key, const std::string& value) {
    Send(analytics_, {AnalyticsEvents::Service(key, value)});
}

void ApplicationManager::LogEventLevelEnd(GameModeType modeType, bool isSuccess, bool isFirstTouch,
                                          std::int32_t value) {
    Send(analytics_, AnalyticsEvents::LevelEnd(modeType, isSuccess, isFirstTouch, value));
}

void ApplicationManager::LogEventLevelItem(std::int32_t value) {
    if (!UserData::HasInstance()) return;
    const UserData::PlayRecordInfo& r = UserData::Instance().LastPlayRecordInfo();
    AnalyticsEvents::ItemUse use;
    use.UseFirstChance = r.UseFirstChance;
    use.LastChanceRealLogCount = r.LastChanceRealLogCount;
    use.ItemUseCounts[0] = r.Item1UseCount;
    use.ItemUseCounts[1] = r.Item2UseCount;
    use.ItemUseCounts[2] = r.Item3UseCount;
    use.ItemUseCounts[3] = r.Item4UseCount;
    Send(analytics_, AnalyticsEvents::LevelItem(value, use));
}

void ApplicationManager::LogEventGoldSpend(const std::optional<std::string>& dataID) {
    // Builds the place label: "Main" outside the Game state, else the running mode's name, or
    // "Normal" without that hook. An open result panel anywhere in the pop-up stack adds "_Result"
    // once, giving for example "Normal_Result"; the break keeps a second panel from adding it
    // again.
    std::string place = "Main";
    if (!SceneStateManager::IsInstanceNull() &&
        SceneStateManager::Instance().TheState == SceneStateManager::SceneState::Game) {
        const SceneFlowHooks& hooks = S().hooks;
        place = hooks.RunningModeName ? hooks.RunningModeName() : std::string("Normal");
        if (hooks.IsResultPanel)
            for (UIPopup* popup : UIPopup::LastPopupStack.TopToBottom())
                if (popup && hooks.IsResultPanel(*popup)) {
                    place += "_Result";
                    break;
                }
    }
    Send(analytics_, AnalyticsEvents::GoldSpend(dataID.value_or(""), place));
}

void ApplicationManager::LogEventLevelStart(GameModeType, std::int32_t) {}

void ApplicationManager::StartAnalyticsDependencyCheck() {
    IAnalyticsSink* sink = S().services.Analytics.get();
    if (!sink) return;
    AnalyticsGate* gate = &analytics_;
    // The completion may come on another thread; the gate takes it under its lock. The
    // gate outlives the check: the sink joins its worker before the services go.
    sink->CheckDependencies([gate, life = std::weak_ptr<engine::ObjectLife>(life())](const std::string& status) {
        if (auto l = life.lock(); l && l->alive) gate->OnDependencyStatus(status);
    });
}

void ApplicationManager::update() { HandleBackKey(); }

// One press does at most one thing, tried in order: close the top pop-up, pause the game, open the
// exit panel. Nothing happens while input is blocked or on the title.
void ApplicationManager::HandleBackKey() {
    if (!engine::Engine::get().input().backPressed() || preventEmptyCount_ > 0) return;
    // Until the main scene exists there is no state machine and nothing to go back from.
    if (SceneStateManager::IsInstanceNull()) return;
    const SceneStateManager::SceneState state = SceneStateManager::Instance().TheState;
    if (state == SceneStateManager::SceneState::Title) return;
    auto& stack = UIPopup::LastPopupStack;
    if (!stack.Empty()) {
        if (UIPopup* top = stack.Peek()) top->Close();
        // The press is used up even when the top entry is null, so it never falls through to pause
        // or exit while the stack has entries.
        return;
    }
    if (state == SceneStateManager::SceneState::Game) {
        if (S().hooks.OnClickPauseBtn)
            S().hooks.OnClickPauseBtn();
        else
            engine::Log::info("back key: the heads-up panel is not built yet; no pause");
        return;
    }
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIExitPanel");
}

void ApplicationManager::LateFrame() {
    // Remembers the last tagged selection. Untagged objects and those tagged "PreventUI" leave the
    // earlier one in place.
    if (engine::GameObject* selected = engine::Engine::get().eventSystem().currentSelected())
        if (!selected->tag().empty() && selected->tag() != "PreventUI") LastSelectedGO = selected;
    if (UserData::HasInstance()) {
        UserData& user = UserData::Instance();
        // The changed data is checked before the preferences are pumped, so whatever these checks
        // hand to the store can go out in the same frame.
        user.CheckDirtyUserData();
        user.CheckDirtyLocalOnlyData();
        user.Preferences().pump();
    }
    analytics_.Flush();
}

}  // namespace Trelix6
