#pragma once

#include "screens/menu/daily/UIDailyRewardPanel.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

namespace Trelix6 {

struct SceneFlowHooks;

// Wires the main screen's showcase and the daily reward to the application: the scene
// state machine's preview, analytics, the input block, and the flow's hooks into the
// showcase. The showcase is seen while the main menu shows it instead of its stage list.
class ShowcaseWiring {
public:
    static UIMainBallSkinPreviewPanel::Context MakeShowcaseContext();
    static UIDailyRewardPanel::Context MakeDailyRewardContext();
    static void FillSceneFlowHooks(SceneFlowHooks& hooks);
    // Shows the showcase (its panel and scene) in place of the main menu's stage list, or
    // the stage list again.
    static void ShowShowcaseView(bool on);
};

}  // namespace Trelix6
