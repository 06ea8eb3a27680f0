#include "screens/menu/MenuScreenStandIns.h"

#include <string>

#include "engine/base/Log.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

namespace Trelix6 {

namespace {

void NotBuilt(const char* screen) { engine::Log::info(std::string("menu: the ") + screen + " is not built yet"); }

}  // namespace

void MenuScreenStandIns::OpenShop(ShopTab tab) { NotBuilt(tab == ShopTab::Gold ? "shop (gold tab)" : "shop (ball tab)"); }
void MenuScreenStandIns::OpenSettings() { NotBuilt("settings"); }
void MenuScreenStandIns::OpenParadeReward() { NotBuilt("parade track"); }
void MenuScreenStandIns::OpenStarPass() { NotBuilt("star pass"); }
void MenuScreenStandIns::OpenRescueList() { NotBuilt("rescue list"); }
void MenuScreenStandIns::ResetShowcase() {
    if (UIMainBallSkinPreviewPanel* showcase = UIMainBallSkinPreviewPanel::Instance()) showcase->actEnterCloseState();
}

}  // namespace Trelix6
