#pragma once

#include <cstdint>

#include "app/flow/SceneFlowHooks.h"
#include "data/tables/GameModeType.h"
#include "screens/play/PlayScreenPorts.h"

namespace Trelix6 {

// Joins the scene flow and play: the flow's calls into the play controller and the
// heads-up panel, and the play screens' ways out as scene-state messages.
class PlayWiring {
public:
    // Fills the play part of the flow's hooks (stage starts, aiming, score texts, mode name).
    static void FillSceneFlowHooks(SceneFlowHooks& hooks);
    // The heads-up panel's hooks: pause, the pause check on an app pause, result panels.
    static void FillHudHooks(SceneFlowHooks& hooks);
    // What the play screens ask of the application (stand-ins for the screens not built).
    static std::shared_ptr<PlayScreenPorts> MakePlayScreenPorts();
    // Asks the scene state machine for play of a mode (stage index for Normal).
    static void SendPlay(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd = false);
    static void SendMain();
    static bool IsGameState();
};

}  // namespace Trelix6
