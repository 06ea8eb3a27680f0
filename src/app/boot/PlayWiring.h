#pragma once

#include <cstdint>

#include "app/flow/SceneFlowHooks.h"
#include "data/tables/GameModeType.h"
#include "screens/play/board/BoardFlow.h"

namespace Trelix6 {

// Joins the scene flow and the board in play: the flow's calls into the play controller,
// and the board's ways out as scene-state messages.
class PlayWiring {
public:
    // Fills the play part of the flow's hooks (stage starts, aiming, score texts, mode name).
    static void FillSceneFlowHooks(SceneFlowHooks& hooks);
    // Retry, next stage, Infinity again, the rescue ladder and the menu, as messages.
    static BoardFlow MakeBoardFlow();
    // Asks the scene state machine for play of a mode (stage index for Normal).
    static void SendPlay(GameModeType mode, std::int32_t stageIndex, bool needCheckAds);
    static bool IsGameState();
};

}  // namespace Trelix6
