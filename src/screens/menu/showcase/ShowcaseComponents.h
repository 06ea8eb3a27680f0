#pragma once

#include "screens/menu/daily/UIDailyRewardPanel.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

// The scene component types of the main screen's showcase and the daily reward:
// "UIMainBallSkinPreviewPanel" (with "gameAsset", the path of its scene), the preview
// bricks' "ObjectPreviewBrick" and "PreviewBrickView", and "UIDailyRewardPanel" (with
// "pastStyle" and "willStyle", the looks of its cells).
class ShowcaseComponents {
public:
    static void Register(engine::ComponentRegistry& registry, UIMainBallSkinPreviewPanel::Context showcase,
                         UIDailyRewardPanel::Context daily);
};

}  // namespace Trelix6
