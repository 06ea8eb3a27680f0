#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Vector3.h"

namespace engine {
class Behaviour;
class Button;
class GameObject;
}  // namespace engine

namespace Net::Orvane::Halcyx {
class UIPopup;
}

namespace Trelix6 {

// The face of the main scene the menu screens see; mirrors the scene state machine's.
enum class MenuSceneState { Title, Main, Game };

// What the menu screens ask of the application above them: the scene state and its
// changes, the reward queue the scene state machine pumps, the main scene's registry, the
// rewarded ad, analytics and the last selected widget. The application fills it in; an
// empty entry is a part that is not there (headless tests), and callers treat it as
// "nothing happens".
struct MenuServices {
    std::function<MenuSceneState()> SceneState;
    // SceneChangeStateMessage: Game on a Normal stage, Game in Infinity, Main.
    std::function<void(std::int32_t stageIndex)> PlayNormalStage;
    std::function<void()> PlayInfinity;
    std::function<void()> GoToMainMenu;
    // The main screen's preview between the showcase and the stage list.
    std::function<void()> EnterBallSkinPreview;
    std::function<void()> EnterStageSelectPreview;
    // Whether a pop-up is one of the result panels of play.
    std::function<bool(const Net::Orvane::Halcyx::UIPopup&)> IsResultPanel;

    // The scene state machine's reward queue (each entry starts one fly-in) and its head.
    std::function<void(std::function<void()>)> QueueRewardInfo;
    std::function<std::function<void()>()> TakeRewardInfo;

    // An object of the main-scene registry by its field name; null when the scene has none.
    std::function<engine::GameObject*(std::string_view field)> RegistryField;
    // Recomputes the board's layout points after the banner fit.
    std::function<void(float remainder)> RefreshUIScreen;

    // Rewarded ads: whether one can be shown; show one (click at once, then exactly one of
    // success or fail); keep a button non-interactive until one can be shown.
    std::function<bool()> IsRewardedShowable;
    std::function<void(std::function<void()> click, std::function<void()> success, std::function<void()> fail)>
        ShowRewarded;
    std::function<void(engine::Behaviour& owner, int adKey, engine::Button* button)> StartCheckAD;
    // The banner's height in main-canvas units (0 without a banner) and showing it.
    std::function<float()> BannerHeight;
    std::function<void()> ShowBanner;

    // ApplicationManager.LogEventService(category, value).
    std::function<void(std::string_view category, std::string_view value)> LogEventService;
    // ApplicationManager.FBaseLogEvent(name, {parameter = value}): an event with one text parameter.
    std::function<void(std::string_view name, std::string_view parameter, std::string_view value)> LogEvent;
    // The registry's shared easing curve over 0..1; linear when empty.
    std::function<float(float)> CommonCurve;
    // Where fly-ins start: the last selected widget's world position.
    std::function<engine::Vector3()> LastSelectedPosition;
    // Ends the application.
    std::function<void()> QuitApplication;
};

}  // namespace Trelix6
