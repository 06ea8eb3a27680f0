#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/tables/GameModeType.h"
#include "engine/base/Vector3.h"

namespace engine {
class Behaviour;
class GameObject;
class Selectable;
}  // namespace engine

namespace Trelix6 {

class IPlayPopups;

// What the play screens ask of the application: scene-state messages, the scene registry,
// the input blocker, analytics and ads. The application fills these in;
// an empty one is logged by its caller and skipped.
struct PlayScreenPorts {
    // A scene-state message for play: Game with a mode, a stage (Normal) and the
    // interstitial flags.
    std::function<void(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd)> PlayGame;
    std::function<void()> GoToMainMenu;
    std::function<bool()> IsGameState;
    // An object of the main scene's registry by field name; null when the scene has none.
    std::function<engine::GameObject*(std::string_view field)> Field;

    std::function<void(bool block)> SetPreventEmpty;
    std::function<int()> PreventEmptyCount;
    // Delayed calls that outlive the screen that starts them (scaled seconds; 0: the next frame).
    std::function<void(float seconds, std::function<void()> action)> DelayCall;

    // "FlowInGame" and "Service_Etc" events.
    std::function<void(const std::string& key, const std::string& value)> LogInGameFlowEvent;
    std::function<void(const std::string& value)> LogServiceEtc;
    // "Service_<key>" events ("LastChance") and the gold-spend events of what gold bought.
    std::function<void(const std::string& key, const std::string& value)> LogEventService;
    std::function<void(const std::string& dataID)> LogEventGoldSpend;
    // The shared easing curve over 0..1 (the gift box's entry); linear when empty.
    std::function<float(float)> CommonCurve;

    // Rewarded ads: whether one can be shown; show one (click at once, then success or fail).
    std::function<bool()> IsRewardedShowable;
    std::function<void(std::function<void()> click, std::function<void()> success, std::function<void()> fail)>
        ShowRewarded;
    std::function<bool()> IsAdShowing;
    // The ad-button watch: the button turns usable once an ad is ready.
    std::function<void(engine::Behaviour& owner, int key, engine::Selectable* button)> StartCheckAD;

    // A gold fly-in toward the gold counter, where the main menu's fly-in is missing.
    std::function<void(std::int64_t amount, engine::Vector3 from)> GoldFlyIn;
    // Where a fly-in starts: the user-interface element selected last.
    std::function<engine::Vector3()> LastSelectedPosition;

    // The pop-ups other screens own (shop, pause, parade, ...).
    std::shared_ptr<IPlayPopups> Popups;
};

}  // namespace Trelix6
