#pragma once

#include <functional>
#include <string_view>

#include "screens/menu/IMenuScreens.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

// The menu screens that are not built yet: each opening logs one line and does nothing.
// The shop and the rescue list are built: they open the main scene's own.
// The showcase's reset goes to the showcase.
class MenuScreenStandIns : public IMenuScreens {
public:
    void OpenShop(ShopTab tab) override;
    void OpenSettings() override;
    void OpenParadeReward() override;
    void OpenStarPass() override;
    void OpenRescueList() override;
    void ResetShowcase() override;

    // The main scene's registry by field name.
    std::function<engine::GameObject*(std::string_view field)> RegistryField;
};

}  // namespace Trelix6
