#include "screens/play/StandInPlayPopups.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "screens/menu/rescue/UIRescuePopupPanel.h"
#include "screens/menu/shop/UIShopPopupPanel.h"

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

void StandInPlayPopups::OpenIntroHelp() { Missing("intro help pop-up"); }
void StandInPlayPopups::OpenItemHelp() { Missing("item help pop-up"); }
void StandInPlayPopups::OpenShop(ShopTab tab) {
    engine::GameObject* shop = Field ? Field("TheUIShopPopupPanel") : nullptr;
    const auto shopTab = tab == ShopTab::Gold ? UIShopPopupPanel::TabType::Gold : UIShopPopupPanel::TabType::Ball;
    if (!UIShopPopupPanel::ShowOn(shop, shopTab)) Missing(tab == ShopTab::Gold ? "shop (gold tab)" : "shop (ball tab)");
}

bool StandInPlayPopups::IsShopShown() const {
    engine::GameObject* shop = Field ? Field("TheUIShopPopupPanel") : nullptr;
    return shop && shop->activeInHierarchy();
}

void StandInPlayPopups::OpenParadeReward() { Missing("parade reward track"); }
void StandInPlayPopups::OpenRescueList() {
    engine::GameObject* list = Field ? Field("TheUIRescuePopupPanel") : nullptr;
    if (!UIRescuePopupPanel::ShowOn(list)) Missing("rescue list");
}

bool StandInPlayPopups::IsRescueListShown() const {
    engine::GameObject* list = Field ? Field("TheUIRescuePopupPanel") : nullptr;
    return list && list->activeInHierarchy();
}

void StandInPlayPopups::OpenStarPass() { Missing("star pass"); }
void StandInPlayPopups::OpenRating() { Missing("rating pop-up"); }
void StandInPlayPopups::OnClickUndo() { Missing("undo offer"); }

}  // namespace Trelix6
