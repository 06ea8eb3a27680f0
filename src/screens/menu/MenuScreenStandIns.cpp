/*
 * Routes the menu's opening requests to panels in the scene, looked up by registry name at the
 * moment of each call. A panel that cannot be shown ends in a log line, the same as a screen that
 * has no panel here.
 */
#include "screens/menu/MenuScreenStandIns.h"

#include <string>

#include "engine/base/Log.h"
#include "screens/menu/rescue/UIRescuePopupPanel.h"
#include "screens/menu/shop/UIShopPopupPanel.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

namespace Trelix6 {

namespace {

void NotBuilt(const char* screen) { engine::Log::info(std::string("menu: the ") + screen + " is not built yet"); }

}  // namespace

void MenuScreenStandIns::OpenShop(ShopTab tab) {
    // Without a registry the null goes on to ShowOn, whose false result selects the log line.
    engine::GameObject* shop = RegistryField ? RegistryField("TheUIShopPopupPanel") : nullptr;
    const auto shopTab = tab == ShopTab::Gold ? UIShopPopupPanel::TabType::Gold : UIShopPopupPanel::TabType::Ball;
    if (!UIShopPopupPanel::ShowOn(shop, shopTab)) NotBuilt(tab == ShopTab::Gold ? "shop (gold tab)" : "shop (ball tab)");
}
void MenuScreenStandIns::OpenSettings() { NotBuilt("settings"); }
void MenuScreenStandIns::OpenParadeReward() { NotBuilt("parade track"); }
void MenuScreenStandIns::OpenStarPass() { NotBuilt("star pass"); }
void MenuScreenStandIns::OpenRescueList() {
    engine::GameObject* list = RegistryField ? RegistryField("TheUIRescuePopupPanel") : nullptr;
    if (!UIRescuePopupPanel::ShowOn(list)) NotBuilt("rescue list");
}
void MenuScreenStandIns::ResetShowcase() {
    // With no showcase in the scene there is nothing to reset, and the call passes silently.
    if (UIMainBallSkinPreviewPanel* showcase = UIMainBallSkinPreviewPanel::Instance()) showcase->actEnterCloseState();
}

}  // namespace Trelix6
