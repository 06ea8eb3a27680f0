/*
 * Runs the start of the game as one coroutine that sets step_ before each stage and gives frames
 * back between them. The first-player decision is read from the player record after the data wait
 * and used by StartPlayer once the main scene is active. That start ends in a Main or a Game
 * message to SceneStateManager, or in the terms panel with no message sent from here. Each outside
 * service is skipped when it is null, and the title fades while the main scene is already running
 * beneath it.
 */
#include "app/flow/TitleSceneEntry.h"

#include <algorithm>

#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneDirectory.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "framework/sound/SoundManager.h"
#include "framework/tween/pTween.h"

namespace Trelix6 {

namespace {

using engine::Log;

// Compares addresses only and does not read through the pointer, so it may be given a scene that
// has already been destroyed. Null gives false.
bool SceneStillLoaded(const engine::Scene* scene) {
    const auto& scenes = engine::Engine::get().scenes();
    return scene && std::ranges::any_of(scenes, [scene](const auto& s) { return s.get() == scene; });
}

}  // namespace

// A missing key leaves CanvasGroupPath as it was, while a value that is not a string throws, so a
// malformed scene file stops here.
void TitleSceneEntry::FromJson(TitleSceneEntry& entry, const nlohmann::json& props) {
    if (auto it = props.find("canvasGroup"); it != props.end()) {
        if (!it->is_string()) throw std::runtime_error("\"canvasGroup\" must be a path");
        entry.CanvasGroupPath = it->get<std::string>();
    }
}

void TitleSceneEntry::onCreate() {
    // The tween and delayed-call helpers are the engine's own and need no set-up.
    ApplicationManager::Initialize();
    // With an empty path or no such object the reference stays empty. SetOpacity then does
    // nothing, and the title runs its full sequence without a visible fade.
    if (!CanvasGroupPath.empty())
        if (engine::GameObject* go = engine::Engine::get().find(CanvasGroupPath))
            TheCanvasGroup = go->getComponent<engine::CanvasGroup>();
    // The routine fetches the services in its opening lines, so Initialize has to come before
    // this.
    startRoutine(etorTitle());
}

void TitleSceneEntry::SetOpacity(float alpha) {
    if (engine::CanvasGroup* group = TheCanvasGroup.get()) group->setAlpha(alpha);
}

engine::Routine TitleSceneEntry::etorTitle() {
    AppServices& services = ApplicationManager::Services();
    UserData& user = UserData::Instance();

    step_ = TitleStep::OutsideServices;
    if (services.BannerFeed) services.BannerFeed->Init();
    co_await engine::NextFrame{};

    step_ = TitleStep::SoundSwitches;
    // Each setter is handed the value its own getter just returned, so the player's stored choice
    // is kept.
    user.SetIsBGM(user.IsBGM());
    user.SetIsSFX(user.IsSFX());
    if (services.Analytics) services.Analytics->Initialize(user.GetAppFullVersion());
    co_await engine::NextFrame{};

    step_ = TitleStep::ResumeSounds;
    if (engine::AudioDevice* device = Net::Orvane::Halcyx::SoundManager::Instance().Device()) {
        // Twice on purpose: the start-up asks the effect pool to resume twice, and a
        // recording of the calls shows both.
        device->resumeAllStreams();
        device->resumeAllStreams();
    }
    if (services.CloudSave) services.CloudSave->Init();
    co_await engine::NextFrame{};

    step_ = TitleStep::Settle;
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    step_ = TitleStep::WaitForData;
    // Cleared before the wait starts. If it were cleared afterwards, a callback that had already
    // run would be lost and the loop below would never end.
    dataReady_ = false;
    // The predicate means "keep waiting", so it is true while the load is unfinished. The last
    // callback then raises the flag this routine polls.
    startRoutine(pTween::While([] { return !DataManager::IsAsyncLoadCompleted(); }, {},
                               [this](float) { dataReady_ = true; }));
    while (!dataReady_) co_await engine::NextFrame{};
    co_await engine::NextFrame{};

    step_ = TitleStep::Reminders;
    if (services.Reminders) {
        // Both clears run whatever the alarm switch says, so old reminders also go for a player
        // who has turned alarms off. They must precede SetPush, or they would wipe the new
        // schedule.
        services.Reminders->ClearShowing();
        services.Reminders->ClearAll();
        if (user.IsAlarm()) services.Reminders->SetPush();
    }
    co_await engine::NextFrame{};

    step_ = TitleStep::LoadMain;
    ApplicationManager::Instance().StartAnalyticsDependencyCheck();
    if (services.Ads) services.Ads->Init();
    // Needs the player record, so it must stay after the data wait.
    DecideFirstUser();
    // Taken before the load, because setActiveScene replaces the active scene later and this
    // pointer names the one to unload at the end.
    engine::Scene* titleScene = engine::Engine::get().activeScene();
    titleSceneName_ = titleScene ? titleScene->name() : std::string();
    mainLoad_ = SceneDirectory::LoadSceneAdditiveAsync(SceneDirectory::kMainBuildIndex);
    // The first check comes 0.1 s after the request and the loop below repeats at that interval,
    // so even an instant load spends that long here.
    co_await engine::WaitSeconds{kLoadPollSeconds};

    step_ = TitleStep::WaitForMain;
    while (!mainLoad_->isDone()) co_await engine::WaitSeconds{kLoadPollSeconds};
    co_await engine::NextFrame{};

    step_ = TitleStep::StartPlayer;
    // On a failed load the routine ends with no start message and no fade. The title scene stays
    // loaded, and IsDone is true although step_ remains at StartPlayer.
    if (!mainLoad_->succeeded()) {
        Log::error("TitleSceneEntry: the main scene did not load: " + mainLoad_->error());
        done_ = true;
        co_return;
    }
    engine::Engine::get().setActiveScene(*mainLoad_->scene());
    StartPlayer();
    fadeElapsed_ = 0.0f;
    SetOpacity(1.0f);
    co_await engine::NextFrame{};

    step_ = TitleStep::FadeOut;
    while (true) {
        // Time is added before the test, so alpha cannot go below zero: at 0.167 s it is 1 - 0.167
        // / 0.334 = 0.5, and from 0.334 s the loop ends and the line after it sets exactly 0.
        fadeElapsed_ += engine::Time::deltaTime();
        if (fadeElapsed_ >= kFadeSeconds) break;
        SetOpacity(1.0f - fadeElapsed_ / kFadeSeconds);
        co_await engine::NextFrame{};
    }
    SetOpacity(0.0f);
    done_ = true;
    // The unload destroys this object, so it happens outside this routine, at the start
    // of the next frame's delayed calls.
    engine::Engine::get().delayCall(0.0f, [title = titleScene] {
        // By now the scene may have been unloaded elsewhere, and the pointer is null if no scene
        // was active earlier. The check covers both.
        if (SceneStillLoaded(title)) engine::Engine::get().unloadScene(*title);
    });
}

// A missing log item counts as a first player, just like a quantity of 0. StartFirstPlayer sets
// the quantity to 1, which makes a later call see a returning player.
void TitleSceneEntry::DecideFirstUser() {
    const auto item = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::Log, kFirstUserLogID);
    if (!item) Log::warning(std::string("TitleSceneEntry: the player record has no log item ") + kFirstUserLogID);
    isFirstUser_ = !item || item->Quantity == 0;
}

void TitleSceneEntry::StartPlayer() {
    SceneInstanceManager* registry = SceneInstanceManager::Instance();
    if (!isFirstUser_) {
        Log::info("TitleSceneEntry: returning player");
        // The registry is told before the state message goes out, as on the first player's path.
        // Without a registry the message is still sent.
        if (registry) registry->OnReadyMainScene();
        SceneChangeStateMessage message;
        message.TheSceneState = SceneState::Main;
        SceneStateManager::Instance().SendMessage(message);
        return;
    }
    if (ApplicationManager::Instance().GetCountryCode() == kFirstPlayCountry) {
        Log::info("TitleSceneEntry: first player; terms first");
        // Nothing is marked or reported on this path: the log item stays unset until
        // StartFirstPlayer is called, which is public and static so that code outside this class
        // can continue the start.
        if (registry) registry->ActivateAndOpen("TheUITermsPanel");
        return;
    }
    StartFirstPlayer();
}

// Uses no member of the entry object, so it also works after the title scene has been unloaded.
void TitleSceneEntry::StartFirstPlayer() {
    Log::info("TitleSceneEntry: first player; stage 0");
    UserData& user = UserData::Instance();
    // The quantity changes before PropertyChanged is called, so the notice follows the new value.
    if (auto item = user.FindInventoryItem(UnifiedInventoryItemType::Log, kFirstUserLogID)) item->Quantity = 1;
    user.PropertyChanged();

    ApplicationManager& app = ApplicationManager::Instance();
    QueueFirstUserReport([](bool result) {
        Log::info(std::string("AccountManager.LevelSet[SendFirstUserStage0] result: ") + (result ? "True" : "False"));
    });
    // The stage goes out as the text "0", unlike the report's integer level.
    app.FBaseLogEvent("GameEnd_StageTotalFirst", {{"Stage", std::string("0")}});
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance()) registry->OnReadyMainScene();
    SceneChangeStateMessage message;
    message.TheSceneState = SceneState::Game;
    message.IntValue = 0;
    message.IsFirstGameUser = true;
    SceneStateManager::Instance().SendMessage(message);
}

// Without a report queue nothing is sent and `done` is dropped uncalled, so callers must not wait
// for it.
void TitleSceneEntry::QueueFirstUserReport(std::function<void(bool result)> done) {
    UserData& user = UserData::Instance();
    ApplicationManager& app = ApplicationManager::Instance();
    const AppServices& services = ApplicationManager::Services();
    if (services.Reports) {
        StageResultReport report;
        report.BundleID = services.ApplicationIdentifier;
        // The record, its personal data and the MUID may each be absent. The report then keeps its
        // default Muid and is still queued.
        const auto& record = user.ThePackedUserData();
        if (record && record->ThePackedUserPersonalData && record->ThePackedUserPersonalData->MUID)
            report.Muid = *record->ThePackedUserPersonalData->MUID;
        report.Version = user.GetAppFullVersion();
        report.Level = 0;
        report.IsSuccess = true;
        report.Nation = app.GetCountryCode();
        services.Reports->LevelSet(report, std::move(done));
    }
}

}  // namespace Trelix6
