#include "screens/play/StandInPlayPopups.h"

#include <string>

#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "screens/play/hud/UIGameMainPanel.h"

namespace Trelix6 {

namespace {

void Missing(const char* what) { engine::Log::info(std::string("play screens: no ") + what + " yet; nothing opened"); }

}  // namespace

void StandInPlayPopups::OpenPause() { Missing("pause pop-up"); }

void StandInPlayPopups::OpenLastChance(std::function<void(bool use)> answer) {
    engine::Log::info("play screens: no last-chance pop-up yet; the offer is declined");
    // The answer comes in the next frame, as from a pop-up.
    engine::Engine::get().delayCall(0.0f, [answer = std::move(answer)] {
        if (answer) answer(false);
    });
}

void StandInPlayPopups::OpenIntroHelp() {
    if (UIGameMainPanel* hud = Hud ? Hud() : nullptr)
        hud->OpenIntroHelp();
    else
        Missing("heads-up panel for the intro help");
}

void StandInPlayPopups::OpenItemHelp() {
    if (UIGameMainPanel* hud = Hud ? Hud() : nullptr)
        hud->OpenItemHelp();
    else
        Missing("heads-up panel for the item help");
}
void StandInPlayPopups::OpenShop(ShopTab tab) { Missing(tab == ShopTab::Gold ? "shop (gold tab)" : "shop (ball tab)"); }
void StandInPlayPopups::OpenParadeReward() { Missing("parade reward track"); }
void StandInPlayPopups::OpenRescueList() { Missing("rescue list"); }
void StandInPlayPopups::OpenStarPass() { Missing("star pass"); }
void StandInPlayPopups::OpenRating() { Missing("rating pop-up"); }
void StandInPlayPopups::OpenWarningChance() { Missing("gift-box chance pop-up"); }

void StandInPlayPopups::OnClickUndo() {
    if (UIGameMainPanel* hud = Hud ? Hud() : nullptr)
        hud->OnClickUndoTurnBtn();
    else
        Missing("heads-up panel for the undo");
}

}  // namespace Trelix6
