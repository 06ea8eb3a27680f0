#pragma once

#include "screens/menu/IMenuScreens.h"

namespace Trelix6 {

// The menu screens that are not built yet: each opening logs one line and does nothing.
// The showcase's reset goes to the showcase.
class MenuScreenStandIns : public IMenuScreens {
public:
    void OpenShop(ShopTab tab) override;
    void OpenSettings() override;
    void OpenParadeReward() override;
    void OpenStarPass() override;
    void OpenRescueList() override;
    void ResetShowcase() override;
};

}  // namespace Trelix6
