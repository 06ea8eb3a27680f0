/*
 * Checks the shop's ball and gold tabs: buying with too little and with enough gold, using an
 * owned ball, the size marks, gold paid for by ads and the lifted gold counter. The cases set up
 * the gold and, where it matters, a price before opening a tab, then act on a row or the shop and
 * compare the account, the scene and the order of events_.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Toggle.h"
#include "screens/menu/ShopFixture.h"

namespace Trelix6 {
namespace {

class ShopTest : public ShopFixture {
protected:
    // Ball row 1 ("BAL002") at a price of 200.
    BallData& PriceSecondBall(std::int32_t price) {
        // This is the manager's own row, so the price has to be set before the shop opens and
        // draws it. Another case counts on a price of 300 for the same ball, so the change must
        // not outlast its test.
        BallData& row = *(*DataManager::Instance().RawBallDataCollection()->DataArray)[1];
        row.Price = price;
        return row;
    }
    // Returns the localization key of the newest toast, so the check does not depend on the
    // language shown. A toast that is already gone is reported like no toast.
    std::string ToastKey() {
        auto& shown = UICommonNotification::AllNotify();
        if (shown.empty() || !shown.back().get()) return "<none>";
        engine::Text* text = shown.back().get()->Text.get();
        auto* label = text ? text->gameObject().getComponent<Net::Orvane::Localization::LocalizeTMText>() : nullptr;
        return label ? label->Key : "<no label>";
    }
};

// 150 gold does not cover 200, so nothing may be spent, owned, selected or logged; the shop just
// turns from panel 1, the balls, to panel 0, the gold.
TEST_F(ShopTest, ShortOfGoldTurnsToTheGoldTabWithAToastAndKeepsTheGold) {
    PriceSecondBall(200);
    SetGold(150);
    UIShopPopupPanel& shop = OpenShop(UIShopPopupPanel::TabType::Ball);
    UIBallShopCellViewItemPanel* row = BallRow(1);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Active(row->gameObject().path() + "/BuyBtn"));
    EXPECT_EQ(TextAt(row->gameObject().path() + "/BuyBtn/BuyText"), "200");

    row->OnClickBuyBtn();
    Frames(1);
    EXPECT_EQ(shop.SelectedTab(), UIShopPopupPanel::TabType::Gold);
    EXPECT_TRUE(Active("PopupRoot/UIShopPopupPanel/Card/ThePanelAnimator[0]"));
    EXPECT_FALSE(Active("PopupRoot/UIShopPopupPanel/Card/ThePanelAnimator[1]"));
    EXPECT_EQ(ToastKey(), "COMMON_40");
    EXPECT_EQ(User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 150);
    EXPECT_EQ(BallInventory(), (std::vector<std::string>{"BAL001:0"}));
    EXPECT_EQ(Personal().SelectedBallID, "BAL001");
    // The streamed front() is evaluated only when the check fails, which is when the list has an
    // entry.
    EXPECT_TRUE(events_.empty()) << events_.front();
}

// 500 less 200 leaves 300, and the spend is logged ahead of the purchase. The starting ball is
// held with quantity 0, while a bought one gets 1.
TEST_F(ShopTest, BuyingSpendsTheGoldSelectsTheBallAndLogsInOrder) {
    PriceSecondBall(200);
    SetGold(500);
    OpenShop(UIShopPopupPanel::TabType::Ball);
    BallRow(1)->OnClickBuyBtn();
    Frames(1);
    EXPECT_EQ(User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 300);
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "300") << "the counter is set at once";
    EXPECT_EQ(Personal().SelectedBallID, "BAL002");
    EXPECT_EQ(BallInventory(), (std::vector<std::string>{"BAL001:0", "BAL002:1"}));
    EXPECT_EQ(events_, (std::vector<std::string>{"GoldSpend BAL002", "PurchaseBall BallDataID=BAL002"}));

    // The bought row shows the selected look and runs; the old ball can be put back to use.
    UIBallShopCellViewItemPanel* bought = BallRow(1);
    UIBallShopCellViewItemPanel* old = BallRow(0);
    const std::string boughtPath = bought->gameObject().path(), oldPath = old->gameObject().path();
    EXPECT_TRUE(Active(boughtPath + "/SelectedImage"));
    // Background 0 marks the selected row and background 1 an unselected one.
    EXPECT_TRUE(Active(boughtPath + "/BGSelectOnOffImages[0]"));
    EXPECT_FALSE(Active(boughtPath + "/BuyBtn"));
    EXPECT_EQ(Find(boughtPath + "/TheSkel")->getComponent<engine::SkeletonAnimation>()->currentName(0), "run_01");
    EXPECT_TRUE(Active(oldPath + "/UseBtn"));
    EXPECT_TRUE(Active(oldPath + "/BGSelectOnOffImages[1]"));
    EXPECT_EQ(Find(oldPath + "/TheSkel")->getComponent<engine::SkeletonAnimation>()->currentName(0), "walk_01");

    // Use moves the selection back, and the bought row, still owned, then offers its own use
    // button.
    ASSERT_TRUE(Find(oldPath + "/UseBtn")->getComponent<engine::Button>()->press());
    EXPECT_EQ(Personal().SelectedBallID, "BAL001");
    EXPECT_TRUE(Active(oldPath + "/SelectedImage"));
    EXPECT_TRUE(Active(boughtPath + "/UseBtn"));
}

// A bought ball joins the inventory with quantity 1, kept in ID order, as the record upgrade
// leaves it; an owned ball is not sold twice.
TEST_F(ShopTest, BoughtBallsJoinTheInventoryInIdOrderWithQuantityOne) {
    SetGold(5000);
    OpenShop(UIShopPopupPanel::TabType::Ball);
    // BAL003 is bought before BAL002, so a list that merely appends would fail the order check.
    // 5000 less 500 and 300 leaves 4200.
    BallRow(2)->OnClickBuyBtn();  // BAL003, 500
    BallRow(1)->OnClickBuyBtn();  // BAL002, 300
    EXPECT_EQ(BallInventory(), (std::vector<std::string>{"BAL001:0", "BAL002:1", "BAL003:1"}));
    EXPECT_EQ(User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 4200);
    BallRow(1)->OnClickBuyBtn();
    EXPECT_EQ(LogCount("Item is exist!"), 1);
    EXPECT_EQ(User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 4200);
    // Row 4 has not been bought, so using it is refused with a log line, and the last ball bought,
    // BAL002, stays selected.
    BallRow(4)->OnClickUseBtn();
    EXPECT_EQ(LogCount("Item is not exist!"), 1);
    EXPECT_EQ(Personal().SelectedBallID, "BAL002");
}

TEST_F(ShopTest, SizePipsFollowTheSizeClass) {
    OpenShop(UIShopPopupPanel::TabType::Ball);
    struct Case {
        int row, shown;
    };
    for (const Case c : {Case{0, 1}, Case{2, 2}, Case{7, 3}}) {
        UIBallShopCellViewItemPanel* row = BallRow(c.row);
        if (!row) {
            // A recycling list need not hold an object for a row out of view, so a missing row is
            // scrolled to and given one frame to appear.
            shopObject_->getComponentInChildren<engine::RecyclingListView>()->jumpToDataIndex(c.row);
            Frames(1);
            row = BallRow(c.row);
        }
        ASSERT_NE(row, nullptr) << c.row;
        int shown = 0;
        for (int i = 0; i < 3; ++i) shown += Active(row->gameObject().path() + "/SizeImage[" + std::to_string(i) + "]");
        EXPECT_EQ(shown, c.shown) << "row " << c.row << " of size " << row->TheBallData.SizeInt;
    }
}

// Two ads at 100 gold each take 200 to 400. For each press the ad is recorded ahead of the service
// event, and no limit stops the second one.
TEST_F(ShopTest, FreeGoldWaitsForAnAdAndPaysEveryTime) {
    SetGold(200);
    UIShopPopupPanel& shop = OpenShop(UIShopPopupPanel::TabType::Gold);
    const std::string row = "PopupRoot/UIShopPopupPanel/Card/ThePanelAnimator[0]/TheUIShopGoldPopupAssets[0]";
    EXPECT_EQ(TextAt(row + "/RewardChip/RewardText"), "100");
    Find(row + "/BuyBtn")->getComponent<engine::Button>()->press();
    Find(row + "/BuyBtn")->getComponent<engine::Button>()->press();
    EXPECT_EQ(User().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold), 400);
    EXPECT_EQ(events_, (std::vector<std::string>{"Ad", "Service Etc free_shop", "Ad", "Service Etc free_shop"}));
    EXPECT_EQ(queue_.size(), 2u) << "each payout flies to the counter";
    (void)shop;
}

TEST_F(ShopTest, OpeningOnTheShownTabRefreshesItAndTheGoldCounterIsLiftedWhileOpen) {
    UIShopPopupPanel& shop = OpenShop(UIShopPopupPanel::TabType::Gold);
    auto* counter = Find("MainCanvas/MainMenuPanel/TopBG/GoldBtn")->getComponent<engine::Canvas>();
    EXPECT_EQ(counter->sortingLayer(), "UI_Over");
    SetGold(777);
    // The shop is already open on this tab, and opening it again must not hide the panel.
    shop.Open(UIShopPopupPanel::TabType::Gold);
    EXPECT_TRUE(Active("PopupRoot/UIShopPopupPanel/Card/ThePanelAnimator[0]"));
    shop.Close();
    EXPECT_FALSE(shop.IsShown());
    EXPECT_EQ(counter->sortingLayer(), "UI");
    EXPECT_EQ(counter->sortingOrder(), 101);

    // In play the heads-up gold button is lifted instead, and stays lifted for the item
    // purchase pop-up below.
    state_ = MenuSceneState::Game;
    OpenShop(UIShopPopupPanel::TabType::Gold);
    itemPurchaseShown_ = true;
    // Closed while the item purchase pop-up counts as shown, so the button stays lifted and no
    // HudGoldBack is recorded. The next round clears the flag first, and its close does record it.
    shop.Close();
    EXPECT_EQ(events_, (std::vector<std::string>{"HudGoldOver"}));
    itemPurchaseShown_ = false;
    OpenShop(UIShopPopupPanel::TabType::Ball);
    shop.Close();
    EXPECT_EQ(events_, (std::vector<std::string>{"HudGoldOver", "HudGoldOver", "HudGoldBack"}));
}

}  // namespace
}  // namespace Trelix6
