#pragma once

#include <functional>
#include <string>

#include "engine/base/Vector3.h"

namespace Net::Orvane::Halcyx {
class UIPopup;
}

namespace Trelix6 {

// The calls the application flow makes into play and into the screens. The wiring fills
// in what exists; an empty hook is a part that is not built yet: the flow logs one info
// line naming it and goes on.
struct SceneFlowHooks {
    // Play (GameManager, aiming).
    std::function<void(int stageIndex, bool isFirstStage)> StartStage;
    std::function<void()> StartGameModeInfinity;
    std::function<void()> StartGameModeRescue;
    std::function<void(bool ready)> SetReadyPressTouch;
    std::function<void(int score, engine::Vector3 position)> DoScoreDirector;
    // The running mode's name ("Normal", "Infinity", "Rescue") for gold-spend events.
    std::function<std::string()> RunningModeName;

    // Main menu and its showcase.
    std::function<void()> CheckParadeReward;
    std::function<void()> MainMenuSetup;
    std::function<void()> MainMenuUpdateSkin;
    std::function<void()> ShowcaseCloseState;
    std::function<void()> ShowcasePickData;
    // The showcase's own game scene (its preview board and character), shown only in Main.
    std::function<void(bool active)> SetShowcaseGameAssetActive;
    // Whether the main menu shows its stage list in place of the showcase (the preview its
    // player chose last), and putting the stage list back in the showcase's place.
    std::function<bool()> MainMenuShowsStageList;
    std::function<void()> ShowStageListInsteadOfShowcase;

    // Heads-up panel.
    std::function<void()> OnClickPauseBtn;
    // The panel's pause check when the app is paused during play.
    std::function<void(bool paused)> HudAppPause;
    // Whether a pop-up is one of the five result panels.
    std::function<bool(const Net::Orvane::Halcyx::UIPopup&)> IsResultPanel;
};

}  // namespace Trelix6
