/*
 * Puts the shop and the rescue list under a canvas of their own beside the main menu, with the
 * application's services replaced by recorders. SetUp takes the menu's services, overrides the
 * ones the tests watch, registers the components and builds the pop-ups before it opens the menu.
 * Tests enter through OpenShop and OpenList, look at the scene by path and read the recorded calls
 * back, in order, from events_.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "screens/menu/MenuFixture.h"
#include "screens/menu/rescue/UIRescuePopupPanel.h"
#include "screens/menu/shop/ShopComponents.h"
#include "screens/menu/shop/UIBallShopCellViewItemPanel.h"
#include "screens/menu/shop/UIShopPopupPanel.h"

namespace Trelix6 {

// The main menu with the shop and the rescue list from the built templates. What they ask
// of the application is recorded in `events_` ("GoldSpend BAL002", "PurchaseBall BAL002",
// "Service Etc free_shop", "PlayRescue", "Main", "Ad"); a rewarded ad is ready while
// `adReady_` is set and succeeds at once.
class ShopFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ShopServices s;
        // Taken first, so that the assignments below replace single entries and the menu's other
        // services stay in place.
        s.Menu = menu_->Services();
        s.Menu.SceneState = [this] { return state_; };
        s.Menu.GoToMainMenu = [this] { events_.push_back("Main"); };
        s.Menu.IsRewardedShowable = [this] { return adReady_; };
        // Click and success run before this returns, in that order, and the third callback is
        // dropped, so a test sees Ad first and then whatever the reward records.
        s.Menu.ShowRewarded = [this](std::function<void()> click, std::function<void()> success,
                                     std::function<void()>) {
            events_.push_back("Ad");
            if (click) click();
            if (success) success();
        };
        s.Menu.LogEventService = [this](std::string_view key, std::string_view value) {
            events_.push_back("Service " + std::string(key) + " " + std::string(value));
        };
        s.Instantiate = [this](const std::string& name, engine::GameObject& parent) {
            return loader_->instantiate(name, &parent);
        };
        s.LogEventGoldSpend = [this](const std::string& id) { events_.push_back("GoldSpend " + id); };
        s.LogEvent = [this](const std::string& name, const std::string& key, const std::string& value) {
            events_.push_back(name + " " + key + "=" + value);
        };
        s.OverlayGameGoldBtn = [this](bool on) { events_.push_back(on ? "HudGoldOver" : "HudGoldBack"); };
        s.IsItemPurchaseShown = [this] { return itemPurchaseShown_; };
        s.PlayRescue = [this] { events_.push_back("PlayRescue"); };
        ShopComponents::Register(registry_, s);
        engine::GameObject& popups = engine_->createObject("PopupRoot");
        popups.addComponent<engine::Canvas>().setSortingOrder(20);
        popups.addComponent<engine::GraphicRaycaster>();
        engine::GameObject* shop = loader_->instantiate("UIShopPopupPanel", &popups);
        engine::GameObject* list = loader_->instantiate("UIRescuePopupPanel", &popups);
        ASSERT_NE(shop, nullptr) << loader_->lastError();
        ASSERT_NE(list, nullptr) << loader_->lastError();
        shopObject_ = shop;
        listObject_ = list;
        fields_["TheUIShopPopupPanel"] = shop;
        fields_["TheUIRescuePopupPanel"] = list;
        menu_->Open();
    }

    // An EXPECT is used because ASSERT needs a function returning void. Two frames pass before the
    // panel is handed back, so tests look at it after its first updates.
    UIShopPopupPanel& OpenShop(UIShopPopupPanel::TabType tab) {
        UIShopPopupPanel* shop = UIShopPopupPanel::ShowOn(shopObject_, tab);
        EXPECT_NE(shop, nullptr);
        Frames(2);
        return *shop;
    }
    UIRescuePopupPanel& OpenList() {
        UIRescuePopupPanel* list = UIRescuePopupPanel::ShowOn(listObject_);
        EXPECT_NE(list, nullptr);
        Frames(2);
        return *list;
    }
    // Null when the scroller holds no object for the index at the moment; such a row has to be
    // scrolled to first.
    UIBallShopCellViewItemPanel* BallRow(int index) {
        engine::GameObject* go = engine_->find(
            "PopupRoot/UIShopPopupPanel/Card/ThePanelAnimator[1]/"
            "TheBallShopScroller/Content/BallRow[" +
            std::to_string(index) + "]");
        return go ? go->getComponent<UIBallShopCellViewItemPanel>() : nullptr;
    }
    // Counts the parents' state too. A missing object also gives false, so a mistyped path would
    // satisfy an EXPECT_FALSE.
    bool Active(const std::string& path) {
        engine::GameObject* go = engine_->find(path);
        return go && go->activeInHierarchy();
    }
    PackedUserPersonalData& Personal() { return *User().ThePackedUserData()->ThePackedUserPersonalData; }
    // Lists the balls as ID:quantity in stored order, for example BAL002:1, so a comparison checks
    // the order as well.
    std::vector<std::string> BallInventory() {
        std::vector<std::string> out;
        for (const auto& item : *User().GetInventoryList(UnifiedInventoryItemType::BallInventory))
            out.push_back(item->ID.value_or("") + ":" + std::to_string(item->Quantity));
        return out;
    }

    engine::GameObject* shopObject_ = nullptr;
    engine::GameObject* listObject_ = nullptr;
    std::vector<std::string> events_;
    // Answers IsRewardedShowable and nothing else; ShowRewarded reports success even while this is
    // false.
    bool adReady_ = false;
    bool itemPurchaseShown_ = false;
};

}  // namespace Trelix6
