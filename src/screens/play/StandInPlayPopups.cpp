/*
 * Opens the play pop-ups by looking up scene objects by name through the function given at
 * construction, then driving the panel component found on them. No object is kept between calls,
 * and an opening whose object or component is not found logs a line. The help pop-ups and the undo
 * go through hud() to the main panel. The last-chance offer carries a callback, which goes either
 * to the panel or to a delayed call that declines.
 */
#include "screens/play/StandInPlayPopups.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "screens/menu/rescue/UIRescuePopupPanel.h"
#include "screens/menu/shop/UIShopPopupPanel.h"
#include "screens/play/chance/UIGameLastChancePanel.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/pause/UIGamePausePopupPanel.h"

namespace Trelix6 {

namespace {

void Missing(const char* what) { engine::Log::info(std::string("play screens: no ") + what + " yet; nothing opened"); }

}  // namespace

// Reads the active state through the hierarchy, so a pop-up under an inactive parent counts as not
// shown, as does one the lookup cannot find.
bool StandInPlayPopups::shown(std::string_view name) const {
    engine::GameObject* go = field(name);
    return go && go->activeInHierarchy();
}

bool StandInPlayPopups::IsPauseShown() const { return shown("TheUIGamePausePopupPanel"); }
bool StandInPlayPopups::IsLastChanceShown() const { return shown("TheUIGameLastChancePanel"); }
bool StandInPlayPopups::IsShopShown() const { return shown("TheUIShopPopupPanel"); }
bool StandInPlayPopups::IsRescueListShown() const { return shown("TheUIRescuePopupPanel"); }

void StandInPlayPopups::OpenPause() {
    engine::GameObject* go = field("TheUIGamePausePopupPanel");
    auto* pause = go ? go->getComponent<UIGamePausePopupPanel>() : nullptr;
    // One test covers both a missing object and an object without the component. It comes before
    // setActive, so a failed opening leaves the object's active state unchanged.
    if (!pause) {
        Missing("pause pop-up");
        return;
    }
    go->setActive(true);
    pause->Open();
}

void StandInPlayPopups::OpenLastChance(std::function<void(bool use)> answer) {
    engine::GameObject* go = field("TheUIGameLastChancePanel");
    if (auto* panel = go ? go->getComponent<UIGameLastChancePanel>() : nullptr) {
        go->setActive(true);
        // The callback is handed over before Open, so the panel already holds it when it opens.
        panel->SetAnswer(std::move(answer));
        panel->Open();
        return;
    }
    engine::Log::info("play screens: no last-chance pop-up yet; the offer is declined");
    // The answer comes in the next frame, as from a pop-up.
    engine::Engine::get().delayCall(0.0f, [answer = std::move(answer)] {
        // Calling an empty std::function throws, so an offer made without a callback ends here
        // quietly.
        if (answer) answer(false);
    });
}

UIGameMainPanel* StandInPlayPopups::hud() const {
    engine::GameObject* go = field("TheUIGameMainPanel");
    return go ? go->getComponent<UIGameMainPanel>() : nullptr;
}

// The help pop-ups and the undo belong to the heads-up panel.
void StandInPlayPopups::OpenIntroHelp() {
    if (UIGameMainPanel* panel = hud())
        panel->OpenIntroHelp();
    else
        Missing("heads-up panel for the intro help");
}

void StandInPlayPopups::OpenItemHelp() {
    if (UIGameMainPanel* panel = hud())
        panel->OpenItemHelp();
    else
        Missing("heads-up panel for the item help");
}
void StandInPlayPopups::OpenShop(ShopTab tab) {
    // Every tab other than Gold opens the ball tab.
    const auto shopTab = tab == ShopTab::Gold ? UIShopPopupPanel::TabType::Gold : UIShopPopupPanel::TabType::Ball;
    if (!UIShopPopupPanel::ShowOn(field("TheUIShopPopupPanel"), shopTab))
        Missing(tab == ShopTab::Gold ? "shop (gold tab)" : "shop (ball tab)");
}

void StandInPlayPopups::OpenParadeReward() { Missing("parade reward track"); }
void StandInPlayPopups::OpenRescueList() {
    if (!UIRescuePopupPanel::ShowOn(field("TheUIRescuePopupPanel"))) Missing("rescue list");
}

void StandInPlayPopups::OpenStarPass() { Missing("star pass"); }
void StandInPlayPopups::OpenRating() { Missing("rating pop-up"); }
void StandInPlayPopups::OnClickUndo() {
    if (UIGameMainPanel* panel = hud())
        panel->OnClickUndoTurnBtn();
    else
        Missing("heads-up panel for the undo");
}

}  // namespace Trelix6
