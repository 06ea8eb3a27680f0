#pragma once

#include "screens/menu/UIMainMenuPanel.h"

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

// The menu's scene component types: "UIMainMenuPanel" (with "rowHeight", "clearStyle" and
// "progressStyle"), the stage list's "UIStageSelectCellViewItemPanel" and
// "UIStageSelectItemPanel", the fly-in's "UserRewardItem", the gain label
// "UIGetRewardInfoItemPanel", the toast "UICommonNotification", the quit question
// "UIExitPanel", the star pass "UIStarPassPopupPanel" with its rows
// "UIStarPassCellViewItemPanel", and the parade track "UIParadeRewardPanel" (with
// "splineNormT", its spots on the path).
class MenuComponents {
public:
    static void Register(engine::ComponentRegistry& registry, UIMainMenuPanel::Context context);
};

}  // namespace Trelix6
