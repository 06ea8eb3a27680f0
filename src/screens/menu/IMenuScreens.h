#pragma once

namespace Trelix6 {

// The menu screens the main menu opens that are built elsewhere (the shop, settings,
// parade track, star pass, rescue list and the ball-skin showcase). Each call shows the
// screen's object and opens it.
class IMenuScreens {
public:
    enum class ShopTab { Gold = 0, Ball = 1 };

    virtual ~IMenuScreens() = default;
    virtual void OpenShop(ShopTab tab) = 0;
    virtual void OpenSettings() = 0;
    virtual void OpenParadeReward() = 0;
    virtual void OpenStarPass() = 0;
    virtual void OpenRescueList() = 0;
    // The showcase: its preview pieces back to their places and its state to Close.
    virtual void ResetShowcase() = 0;
};

}  // namespace Trelix6
