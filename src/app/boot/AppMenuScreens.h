#pragma once

#include "screens/menu/MenuScreenStandIns.h"

namespace Trelix6 {

// The menu screens the main menu opens, through the main scene's registry; those not built
// yet stay stand-ins.
class AppMenuScreens : public MenuScreenStandIns {
public:
    void OpenSettings() override;
    void OpenParadeReward() override;
    void OpenStarPass() override;
};

}  // namespace Trelix6
