#pragma once

#include "screens/menu/MenuScreenStandIns.h"

namespace Trelix6 {

// The menu screens the main menu opens, found in the main scene's registry and opened
// there; screens not built yet fall back to their stand-ins.
class MenuScreens : public MenuScreenStandIns {
public:
    void OpenParadeReward() override;
    void OpenStarPass() override;
};

}  // namespace Trelix6
