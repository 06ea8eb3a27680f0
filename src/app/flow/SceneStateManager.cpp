/*
 * Switches the main scene between menu and play and animates the menu's preview. A change message
 * goes from SendMessage to Apply, which stores the game settings and calls EnterGame or EnterMain;
 * these toggle scene objects through SceneInstanceManager and reach play and screens through the
 * hooks. EnterGame ends in StartMode, which may pass the start through the ad check. Meanwhile
 * update steps one of two preview animations, chosen by TheMainPreviewState, and a routine started
 * in onCreate drains the reward queue.
 */
#include "app/flow/SceneStateManager.h"

#include "app/flow/ApplicationManager.h"
#include "app/flow/DailyRescueRotation.h"
#include "app/flow/SceneInstanceManager.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "play/effects/PooledEffect.h"
#include "engine/ProcessSingleton.h"

namespace Trelix6 {

namespace {

engine::SceneSingleton<SceneStateManager>& Registered() {
    static engine::SceneSingleton<SceneStateManager> instance;
    return instance;
}

// Runs a hook into play or the screens; a part that is not built yet is named once a call.
template <class F, class... Args>
void Call(const F& hook, const char* what, Args&&... args) {
    if (hook)
        hook(std::forward<Args>(args)...);
    else
        engine::Log::info(std::string("SceneStateManager: ") + what + " is not built yet; skipped");
}

SceneInstanceManager* Registry() { return SceneInstanceManager::Instance(); }

// Without a scene registry this does nothing, so state changes still run when the main scene is
// absent.
void SetActive(const char* field, bool on) {
    if (SceneInstanceManager* r = Registry()) r->SetActive(field, on);
}

void Open(const char* field) {
    if (SceneInstanceManager* r = Registry()) r->ActivateAndOpen(field);
}

}  // namespace

SceneStateManager& SceneStateManager::Instance() {
    if (SceneStateManager* s = Registered().get()) return *s;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    SceneStateManager& made = go.addComponent<SceneStateManager>();
    // Registers the new component unless its onCreate has already done so.
    if (!Registered().has()) Registered().set(made);
    return made;
}

bool SceneStateManager::IsInstanceNull() { return Registered().get() == nullptr; }

void SceneStateManager::ResetForTests() { Registered().reset(); }

void SceneStateManager::onCreate() {
    gameObject().dontDestroyOnLoad();
    if (!Registered().has()) Registered().set(*this);
    startRoutine(etorFlyInPump());
}

void SceneStateManager::onDestroy() {
    if (Registered().get() == this) Registered().reset();
}

void SceneStateManager::SendMessage(const Net::Orvane::Message::IMessage& message) {
    if (message.ClassName() != "SceneChangeStateMessage") {
        // Like every message receiver: the class name alone.
        engine::Log::error(std::string(message.ClassName()));
        return;
    }
    // The cast rests on the name check alone, so no other message type may return this class name.
    Apply(static_cast<const SceneChangeStateMessage&>(message));
}

void SceneStateManager::Apply(const SceneChangeStateMessage& message) {
    engine::Log::info("SceneStateManager: " + std::string(SceneStateName(TheState)) + " -> " +
                      std::string(SceneStateName(message.TheSceneState)));
    // Must run before the switch: TheState still names the state being left, and gameParam_ still
    // describes the game just played. The empty callback means nothing waits on this ad check.
    if (TheState == SceneState::Game && message.TheSceneState == SceneState::Main) {
        SetActive("WarningRootTrans", false);
        SetActive("GameSpeedUpAnim", false);
        if (UserData::HasInstance()) UserData::Instance().CheckAdsPlay({}, true, gameParam_.isFirstGameUser);
    }
    switch (message.TheSceneState) {
        case SceneState::Game:
            gameParam_.lastStageIndex = message.IntValue;
            gameParam_.gameModeType = message.TheGameModeType;
            gameParam_.isFirstGameUser = message.IsFirstGameUser;
            gameParam_.needCheckAds = message.NeedCheckAds;
            gameParam_.forceAd = message.ForceAd;
            EnterGame();
            break;
        case SceneState::Main: EnterMain(); break;
        case SceneState::Title: break;
    }
}

void SceneStateManager::EnterMain() {
    const SceneFlowHooks& hooks = ApplicationManager::Hooks();
    Call(hooks.SetReadyPressTouch, "aiming", false);
    Call(hooks.CheckParadeReward, "the parade track");
    SetActive("PreventMainCanvasFilter", true);
    Call(hooks.SetShowcaseGameAssetActive, "the showcase's game scene", true);
    SetActive("TheUIMainBallSkinPreviewPanel", true);
    SetActive("GameBoundsUDLR", false);
    SetActive("PreviewBoundsUDLR", true);
    // The full reset comes before the panel opens, because it runs the showcase's close state and
    // would otherwise undo the opening.
    ResetPreviewToShowcase(true);
    Open("TheUIMainBallSkinPreviewPanel");
    ApplyDailyRules();
    // Cleared after ApplyDailyRules, which reads the flag to offer the daily reward on the first
    // menu entry alone.
    firstMainEntry_ = false;
    TheState = SceneState::Main;
    SetActive("MainScreenRectFrame", true);
    SetActive("GameScreenRectFrame", false);
    // The board stays out of sight behind the menu.
    SetActive("GameEnvironmentTransform", false);
    Open("TheUIMainMenuPanel");
    SetActive("TheUIGameMainPanel", false);
    // A menu that shows its stage list keeps it: the showcase opened above closes again
    // and the preview is the stage list's, as after the menu's own switch.
    if (hooks.MainMenuShowsStageList && hooks.MainMenuShowsStageList()) {
        Call(hooks.ShowcaseCloseState, "the showcase's close state");
        // Sets the preview to its end and marks it as StageSelect, so the following frames play it
        // backwards to the stage list.
        actEnterStageSelectState();
        Call(hooks.ShowStageListInsteadOfShowcase, "the stage list in the showcase's place");
    }
}

// Needs a loaded user record and otherwise leaves everything as it is. The rescue rotation also
// needs DataManager, while the reward panel does not.
void SceneStateManager::ApplyDailyRules() {
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    if (!record) return;
    const std::int64_t today = UserData::TodayDayStamp();
    if (firstMainEntry_ && record->ThePackedServiceData &&
        UserData::IsBeforeToday(record->ThePackedServiceData->DailyRewardDayResetTimeStamp))
        Open("TheUIDailyRewardPanel");
    if (record->ThePackedUserPersonalData && DataManager::HasInstance()) {
        const auto counts = DailyRescueRotation::RowCounts(*DataManager::Instance().RawStageRescueDataCollection());
        DailyRescueRotation::Apply(*record->ThePackedUserPersonalData, counts, today);
    }
    // Called even when Apply reports the same day, since Apply may still have replaced a negative
    // index.
    user.PropertyChanged();
}

void SceneStateManager::EnterGame() {
    const SceneFlowHooks& hooks = ApplicationManager::Hooks();
    Call(hooks.SetReadyPressTouch, "aiming", false);
    SetActive("PreventMainCanvasFilter", false);
    Call(hooks.SetShowcaseGameAssetActive, "the showcase's game scene", false);
    SetActive("TheUIMainBallSkinPreviewPanel", false);
    TheState = SceneState::Game;
    SetActive("GameBoundsUDLR", true);
    SetActive("PreviewBoundsUDLR", false);
    // The warm-up runs on the first game entry of this object, which outlives scene loads, and not
    // again for later games.
    if (!gameSceneCached_) {
        gameSceneCached_ = true;
        Call(hooks.MainMenuSetup, "the main menu's set-up");
        Call(hooks.MainMenuUpdateSkin, "the main menu's skin colouring");
        // Draw the play effects once so their first real use does not stutter.
        if (SceneInstanceManager* r = Registry()) {
            if (engine::GameObject* cam = r->Get("CacheCam")) {
                cam->setActive(true);
                // The camera stays active until the delayed call runs, which gives it a chance to
                // draw. The call is tied to the camera's own life because the lambda holds a bare
                // pointer to it.
                engine::Engine::get().delayCall(0.0f, [cam] { cam->setActive(false); }, cam->life());
            }
            if (auto* pool = r->Component<engine::ObjectPool>("BlockDestroyPool"))
                PooledEffect::Spawn(pool, {999.0f, 999.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        }
        // Tested directly and not through Call, so an empty hook adds no log line to the warm-up.
        // The far position keeps the effect out of view.
        if (hooks.DoScoreDirector) hooks.DoScoreDirector(0, {999.0f, 999.0f, 0.0f});
    }
    SetActive("MainScreenRectFrame", false);
    SetActive("GameScreenRectFrame", true);
    SetActive("GameEnvironmentTransform", true);
    SetActive("TheUIMainMenuPanel", false);
    SetActive("TheUIGameMainPanel", true);
    engine::Engine::get().delayCall(0.0f, [] { SetActive("FirstBallIndicTrans", true); }, life());
    // Comes last because the start can run at once, and by then TheState is Game and the play
    // objects have been switched on.
    StartMode();
}

void SceneStateManager::StartMode() {
    // Works on a copy, and the stage lambda captures its values too, so a later change message
    // cannot alter a start that is still pending.
    const GameStateParam p = gameParam_;
    std::function<void()> start;
    bool firstStage = false;
    switch (p.gameModeType) {
        case GameModeType::Normal:
            // The hook is looked up when the lambda runs, not when it is built.
            start = [index = p.lastStageIndex, first = p.isFirstGameUser] {
                Call(ApplicationManager::Hooks().StartStage, "the stage start", index, first);
            };
            // Only Normal mode can set this; Infinity and Rescue pass false to the ad check.
            firstStage = p.isFirstGameUser;
            break;
        case GameModeType::Infinity:
            start = [] { Call(ApplicationManager::Hooks().StartGameModeInfinity, "the Infinity start"); };
            break;
        case GameModeType::Rescue:
            start = [] { Call(ApplicationManager::Hooks().StartGameModeRescue, "the rescue start"); };
            break;
        default:
            engine::Log::error("SceneStateManager: no game mode " + std::to_string(static_cast<int>(p.gameModeType)));
            // An unknown mode leaves before the ad check, as there is no start to hand over.
            return;
    }
    // The start takes exactly one of two routes: it is moved into CheckAdsPlay, or called here
    // when the message waives the check or there is no user data.
    if (p.needCheckAds && UserData::HasInstance())
        UserData::Instance().CheckAdsPlay(std::move(start), p.forceAd, firstStage);
    else
        start();
}

void SceneStateManager::onAppPause(bool paused) {
    if (!paused) return;
    // The heads-up panel's own pause check comes first, so a forced interstitial shown
    // below finds the game already paused.
    if (TheState == SceneState::Game) {
        const SceneFlowHooks& hooks = ApplicationManager::Hooks();
        Call(hooks.HudAppPause, "the heads-up panel's pause check", paused);
    }
    IAdService* ads = ApplicationManager::Services().Ads.get();
    // A full-screen ad can itself pause the app, and this return keeps that pause from asking for
    // another ad. With no ad service the check goes ahead.
    if (ads && (ads->IsInterstitialShowing() || ads->IsRewardedShowing())) return;
    engine::Log::info("SceneStateManager: app paused; interstitial check");
    if (UserData::HasInstance()) UserData::Instance().CheckAdsPlay({}, true, gameParam_.isFirstGameUser);
}

void SceneStateManager::update() {
    // Puts the preview in its resting pose on the first frame. The partial reset leaves the two
    // menu buttons alone and does not call the showcase hook.
    if (!previewPrepared_) {
        previewPrepared_ = true;
        ResetPreviewToShowcase(false);
    }
    const float dt = engine::Time::deltaTime();
    if (TheMainPreviewState == MainPreviewState::BallSkin)
        StepBallSkinPreview(dt);
    else
        StepStageSelectPreview(dt);
}

// Without a curve the progress is used unchanged, which gives linear motion.
float SceneStateManager::Curve(float t) const { return CommonCurve ? CommonCurve(t) : t; }

void SceneStateManager::EvaluateAt(double time) {
    if (BallSkinPreviewDirector.Evaluate) BallSkinPreviewDirector.Evaluate(time);
}

// The showcase's resting pose is the end of the timeline, so the animation is marked stopped and
// evaluated at Duration. Without the stop, the next update would carry on from the old elapsed
// time.
void SceneStateManager::ResetPreviewToShowcase(bool full) {
    ballSkin_.stopped = true;
    EvaluateAt(BallSkinPreviewDirector.Duration);
    SetActive("MainUpperBtnsCanvas", false);
    SetActive("StageScrollCanvas", false);
    if (full) {
        SetActive("MainBallSkinBtn", false);
        SetActive("MainStageBtn", true);
        Call(ApplicationManager::Hooks().ShowcaseCloseState, "the showcase's close state");
    }
    TheMainPreviewState = MainPreviewState::BallSkin;
}

// Restarts the forward animation: elapsed time returns to zero and the pose to the timeline's
// start, then StepBallSkinPreview advances it each frame. The data pick comes before the first
// pose is evaluated.
void SceneStateManager::actEnterBallSkinState() {
    ballSkin_ = {false, 0.0};
    Call(ApplicationManager::Hooks().ShowcasePickData, "the showcase's ball pick");
    if (SceneInstanceManager* r = Registry())
        if (engine::GameObject* root = r->Get("BallSkinSkeletonParent")) root->transform().setLocalPosition({-8.0f, 0.0f, 0.0f});
    EvaluateAt(0.0);
    SetActive("MainUpperBtnsCanvas", false);
    TheMainPreviewState = MainPreviewState::BallSkin;
}

// This direction plays the same timeline in reverse, so it begins at Duration. The third value
// arms the extra step that StepStageSelectPreview does on its first frame.
void SceneStateManager::actEnterStageSelectState() {
    stageSelect_ = {false, 0.0, true};
    if (SceneInstanceManager* r = Registry())
        if (auto* pool = r->Component<engine::ObjectPool>("ObjectBallPool")) pool->despawnAll();
    EvaluateAt(BallSkinPreviewDirector.Duration);
    SetActive("StageScrollCanvas", true);
    TheMainPreviewState = MainPreviewState::StageSelect;
}

void SceneStateManager::StepBallSkinPreview(float dt) {
    if (ballSkin_.stopped) return;
    ballSkin_.elapsed += dt;
    const double duration = BallSkinPreviewDirector.Duration;
    // A zero or negative duration gives t = 1, which avoids the division and finishes on the first
    // step.
    const double t = duration > 0.0 ? ballSkin_.elapsed / duration : 1.0;
    if (t >= 1.0) {
        ballSkin_.stopped = true;
        EvaluateAt(duration);
        SetActive("StageScrollCanvas", false);
        Open("TheUIMainBallSkinPreviewPanel");
    } else {
        // With a duration of 2 and no curve, 0.5 s elapsed gives t = 0.25 and evaluates the
        // timeline at 0.5.
        EvaluateAt(duration * Curve(static_cast<float>(t)));
    }
}

void SceneStateManager::StepStageSelectPreview(float dt) {
    if (stageSelect_.stopped) return;
    if (stageSelect_.firstFrame) {
        stageSelect_.firstFrame = false;
        // Empties the pool a second time, which also removes balls spawned between entering the
        // state and this first step.
        if (SceneInstanceManager* r = Registry())
            if (auto* pool = r->Component<engine::ObjectPool>("ObjectBallPool")) pool->despawnAll();
    }
    stageSelect_.elapsed += dt;
    const double duration = BallSkinPreviewDirector.Duration;
    const double t = duration > 0.0 ? stageSelect_.elapsed / duration : 1.0;
    if (t >= 1.0) {
        stageSelect_.stopped = true;
        // The end pose is set exactly, because the last frame usually overshoots the duration. The
        // upper buttons appear only now, once the move is complete.
        EvaluateAt(0.0);
        SetActive("MainUpperBtnsCanvas", true);
    } else {
        // Mirrors the showcase step: with a duration of 2 and no curve, 0.5 s elapsed evaluates
        // the timeline at 2 * (1 - 0.25) = 1.5.
        EvaluateAt(duration * (1.0 - Curve(static_cast<float>(t))));
    }
}

// Runs at most one queued fly-in per frame, so three rewards queued together start on three
// successive frames. The routine has no end of its own and keeps polling while the queue is empty.
engine::Routine SceneStateManager::etorFlyInPump() {
    while (true) {
        if (!UserRewardInfoQueue.empty()) {
            // The entry is moved out and popped before it is called, so a fly-in may add to the
            // queue without disturbing the one that is running.
            std::function<void()> flyIn = std::move(UserRewardInfoQueue.front());
            UserRewardInfoQueue.pop_front();
            if (flyIn) flyIn();
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace Trelix6
