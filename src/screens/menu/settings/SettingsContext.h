#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Trelix6 {

class IPlatformLinks;

// What the settings pop-up and the small menu pop-ups ask of the application above them.
// An empty entry is a part that is not there (headless tests): nothing happens.
struct SettingsContext {
    using EventParams = std::vector<std::pair<std::string, std::string>>;

    // An object of the main-scene registry by its field name ("TheUISettingPanel").
    std::function<engine::GameObject*(std::string_view field)> Field;
    // A copy of a template as the last child of a parent (the language buttons).
    std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)> Instantiate;
    // ApplicationManager.SetPreventEmpty: raises or lowers the input blocker by one.
    std::function<void(bool block)> SetPreventEmpty;
    // After a cloud load: the Main state without an interstitial ("NoInterstitialAds").
    std::function<void()> EnterMainAfterCloudLoad;
    // The first player's way on: the main canvases enabled, then stage 0 as a first player.
    std::function<void()> StartFirstPlayerStage;
    // Queues the first player's stage-0 report; `done` gets the request's result.
    std::function<void(std::function<void(bool result)> done)> QueueFirstUserReport;
    // ApplicationManager.FBaseLogEvent.
    std::function<void(const std::string& name, const EventParams& params)> LogEvent;
    // The reminders: schedule the seven again, remove the shown ones, remove the scheduled ones.
    std::function<void()> SetPush;
    std::function<void()> ClearShowing;
    std::function<void()> ClearAll;
    // Shows the banner ad (the terms pop-up asks for it).
    std::function<void()> ShowBanner;
    // Opens a web or store page; pages and the platform's browser.
    IPlatformLinks* Links = nullptr;
    std::string PrivacyPolicyAddress;
    std::string StorePageAddress;
};

}  // namespace Trelix6
