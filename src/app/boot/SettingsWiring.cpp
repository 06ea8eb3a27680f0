/*
 * Builds the set of callbacks through which the settings screens reach the application. The
 * managers are looked up inside the callbacks when they run, not while the context is built, so a
 * callback sees whatever registry or service is in place at that moment. Most callbacks do nothing
 * when their target is missing; the two that change scene send a message to the scene state
 * manager.
 */
#include "app/boot/SettingsWiring.h"

#include "app/flow/ApplicationManager.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneInstanceManager.h"
#include "app/flow/SceneStateManager.h"
#include "app/flow/TitleSceneEntry.h"
#include "app/ports/IReminderService.h"
#include "app/standins/LoggedPlatformLinks.h"
#include "play/core/Constant.h"
#include "services/ads/ADManager.h"

namespace Trelix6 {

namespace {

// The pointer is borrowed from the services and null without a reminder service. It is fetched
// again for each call because Configure can replace the services.
IReminderService* Reminders() {
    return ApplicationManager::Services().Reminders.get();
}

}  // namespace

SettingsContext SettingsWiring::MakeSettingsContext(Instantiate instantiate) {
    // Static because the context keeps only its address: it must outlive this call, and every
    // context made here shares it.
    static LoggedPlatformLinks links;
    SettingsContext c;
    c.Field = [](std::string_view field) -> engine::GameObject* {
        SceneInstanceManager* registry = SceneInstanceManager::Instance();
        return registry ? registry->Get(field) : nullptr;
    };
    c.Instantiate = std::move(instantiate);
    c.SetPreventEmpty = [](bool block) {
        if (ApplicationManager::HasInstance()) ApplicationManager::Instance().SetPreventEmpty(block);
    };
    c.EnterMainAfterCloudLoad = [] {
        SceneChangeStateMessage message;
        message.TheSceneState = SceneState::Main;
        message.StringValue = "NoInterstitialAds";
        SceneStateManager::Instance().SendMessage(message);
    };
    c.StartFirstPlayerStage = [] {
        if (SceneInstanceManager* registry = SceneInstanceManager::Instance()) registry->OnReadyMainScene();
        SceneChangeStateMessage message;
        message.TheSceneState = SceneState::Game;
        message.IntValue = 0;
        message.IsFirstGameUser = true;
        SceneStateManager::Instance().SendMessage(message);
    };
    c.QueueFirstUserReport = [](std::function<void(bool)> done) {
        TitleSceneEntry::QueueFirstUserReport(std::move(done));
    };
    c.LogEvent = [](const std::string& name, const SettingsContext::EventParams& params) {
        if (!ApplicationManager::HasInstance()) return;
        AnalyticsParams out;
        // The event's pairs are copied into the analytics list in the order the caller's container
        // yields them; the caller's own list is const and stays as it was.
        for (const auto& [key, value] : params) out.push_back({key, value});
        ApplicationManager::Instance().FBaseLogEvent(name, std::move(out));
    };
    c.SetPush = [] {
        if (IReminderService* r = Reminders()) r->SetPush();
    };
    c.ClearShowing = [] {
        if (IReminderService* r = Reminders()) r->ClearShowing();
    };
    c.ClearAll = [] {
        if (IReminderService* r = Reminders()) r->ClearAll();
    };
    c.ShowBanner = [] {
        using Net::Orvane::Service::ADManager;
        if (ADManager::HasInstance()) ADManager::Instance().TheBannerViewStructs[0].Show();
    };
    c.Links = &links;
    c.PrivacyPolicyAddress = std::string(Constant::URL_Terms);
    c.StorePageAddress = std::string(Constant::URL_RatingGameAndroid);
    return c;
}

}  // namespace Trelix6
