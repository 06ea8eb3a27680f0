#pragma once

#include <functional>
#include <string_view>

#include "screens/play/IPlayPopups.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

class UIGameMainPanel;

// The play pop-ups: the pause and last-chance pop-ups of the scene (found by field name);
// where the scene has none, and for the screens not built yet, each opening logs one line
// and does nothing; a last-chance offer without its pop-up is declined in the next frame,
// so a lost game goes on to its result. The shop and the rescue list are the scene's own.
class StandInPlayPopups : public IPlayPopups {
public:
    using FieldLookup = std::function<engine::GameObject*(std::string_view field)>;

    StandInPlayPopups() = default;
    explicit StandInPlayPopups(FieldLookup field) : field_(std::move(field)) {}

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

    bool IsPauseShown() const override;
    bool IsLastChanceShown() const override;
    bool IsShopShown() const override;
    bool IsRescueListShown() const override;

private:
    engine::GameObject* field(std::string_view name) const { return field_ ? field_(name) : nullptr; }
    bool shown(std::string_view name) const;
    UIGameMainPanel* hud() const;

    FieldLookup field_;
};

}  // namespace Trelix6
