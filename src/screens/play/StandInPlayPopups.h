#pragma once

#include <functional>
#include <string_view>

#include "screens/play/IPlayPopups.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

// Until those screens exist: each opening logs one line and does nothing; the last-chance
// offer is declined in the next frame, so a lost game goes on to its result. The shop and
// the rescue list are the main scene's own.
class StandInPlayPopups : public IPlayPopups {
public:
    void OpenPause() override;
    void OpenLastChance(std::function<void(bool use)> answer) override;
    void OpenIntroHelp() override;
    void OpenItemHelp() override;
    void OpenShop(ShopTab tab) override;
    void OpenParadeReward() override;
    void OpenRescueList() override;
    void OpenStarPass() override;
    void OpenRating() override;
    void OnClickUndo() override;

    bool IsPauseShown() const override { return false; }
    bool IsLastChanceShown() const override { return false; }
    bool IsShopShown() const override;
    bool IsRescueListShown() const override;

    // The main scene's registry by field name.
    std::function<engine::GameObject*(std::string_view field)> Field;
};

}  // namespace Trelix6
