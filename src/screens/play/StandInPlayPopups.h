#pragma once

#include <functional>

#include "screens/play/IPlayPopups.h"

namespace Trelix6 {

// Until those screens exist: each opening logs one line and does nothing; the last-chance
// offer is declined in the next frame, so a lost game goes on to its result.
class UIGameMainPanel;

class StandInPlayPopups : public IPlayPopups {
public:
    // The heads-up panel, which holds the help pop-ups and the undo.
    std::function<UIGameMainPanel*()> Hud;

    void OpenPause() override;
    void OpenLastChance(std::function<void(bool use)> answer) override;
    void OpenIntroHelp() override;
    void OpenItemHelp() override;
    void OpenShop(ShopTab tab) override;
    void OpenParadeReward() override;
    void OpenRescueList() override;
    void OpenStarPass() override;
    void OpenRating() override;
    void OpenWarningChance() override;
    void OnClickUndo() override;

    bool IsPauseShown() const override { return false; }
    bool IsLastChanceShown() const override { return false; }
    bool IsShopShown() const override { return false; }
    bool IsRescueListShown() const override { return false; }
};

}  // namespace Trelix6
