/*
 * Checks how a reward flies to the counter and how toasts stack. DoUserRewardDirector only queues
 * a record in the fixture's queue_; the menu takes it out on a later frame, spawns icons from one
 * pool and, when gold arrives, a gain label from another. The tests sample those pools and the
 * counter text frame by frame, because icons and labels are gone again by the end. The gain shown
 * is the difference between the gold the counter last knew and the player record, so a test has to
 * set both, in that order, before the flight. Toasts are followed through the static list of open
 * ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/save/UnifiedInventoryItemType.h"
#include "screens/menu/UIGetRewardInfoItemPanel.h"
#include "screens/menu/UserRewardInfo.h"
#include "screens/menu/UserRewardItem.h"
#include "screens/menu/MenuFixture.h"

namespace Trelix6 {
namespace {

// Builds only the description of a reward. Nothing is added to the player record, so tests that
// need the gold to rise call SetGold themselves.
UserRewardInfo RewardOf(UnifiedInventoryItemType type, std::int32_t quantity, std::int32_t subType = 0) {
    UserRewardInfo info;
    info.InventoryItem = std::make_shared<PackedUnifiedInventoryItem>();
    info.InventoryItem->ItemType = type;
    info.InventoryItem->ID = type == UnifiedInventoryItemType::GameItem ? "ITM001" : "";
    info.Quantity = quantity;
    info.SubType = subType;
    return info;
}

// Gold gives one icon per 100, held between 5 and 10; game items give one per 2, held between 1
// and 7. So 700 gold makes 7 icons, 6 items make 3, and a single item, which halves to 0, still
// makes 1.
TEST(UserRewardInfoTest, IconCountsFollowTheRewardKind) {
    struct Case {
        UnifiedInventoryItemType type;
        std::int32_t quantity, subType, icons;
    };
    const Case cases[] = {
        {UnifiedInventoryItemType::Currency, 250, 0, 5},    // 2 raised to 5
        {UnifiedInventoryItemType::Currency, 1234, 0, 10},  // 12 lowered to 10
        {UnifiedInventoryItemType::Currency, 700, 0, 7},
        {UnifiedInventoryItemType::GameItem, 1, 0, 1},
        {UnifiedInventoryItemType::GameItem, 20, 0, 7},     // 10 lowered to 7
        {UnifiedInventoryItemType::GameItem, 6, 0, 3},
        {UnifiedInventoryItemType::BallInventory, 3, 0, 3},  // any other kind: one per unit
        {UnifiedInventoryItemType::Currency, 300, 1, 300},   // not gold
    };
    for (const Case& c : cases) {
        const UserRewardInfo info = RewardOf(c.type, c.quantity, c.subType);
        EXPECT_EQ(info.IconCount(), c.icons) << "type " << static_cast<int>(c.type) << " quantity " << c.quantity;
    }
}

class RewardFlyInTest : public MenuFixture {
protected:
    // Runs frames until the time is up, noting the most icons and gain labels out at once
    // and how often a gain label came out.
    struct Watch {
        int mostIcons = 0, mostLabels = 0, labelsOpened = 0, counterChanges = 0;
    };
    // Steps one frame at a time, since a peak between two samples would be lost.
    Watch Run(float seconds) {
        Watch w;
        int labels = 0;
        std::string counter = TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText");
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            Frames(1);
            w.mostIcons = std::max(w.mostIcons, PoolOf("UserRewardPool")->spawnedCount());
            const int now = PoolOf("GetRewardInfoItemPool")->spawnedCount();
            // Adds up the rises in the count: 0, 1, 1, 0, 1 counts as two labels opened, though at
            // most one was out at a time.
            if (now > labels) w.labelsOpened += now - labels;
            labels = now;
            w.mostLabels = std::max(w.mostLabels, now);
            const std::string text = TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText");
            if (text != counter) ++w.counterChanges;
            counter = text;
        }
        return w;
    }
    UserRewardInfo GoldFromInfinityButton(std::int32_t quantity) {
        UserRewardInfo info = RewardOf(UnifiedInventoryItemType::Currency, quantity);
        // Swaps the made-up item for the player's own gold entry; the flight starts at the
        // infinity button, so the scene has to be built.
        info.InventoryItem = User().GetCurrency(UnifiedInventoryCurrencyType::Gold);
        info.FromPos = Find("MainCanvas/MainMenuPanel/BottomBG/InfinityModeBtn")->transform().position();
        return info;
    }
};

// The burst should have 1500 / 100 = 15 icons, held to 10, and one gain label of 1700 - 200.
TEST_F(RewardFlyInTest, GoldBurstShowsItsGainOnceAndTheLabelGoesBackToItsPool) {
    Frames(2);
    SetGold(200);
    // Makes 200 the amount the counter knows. Calling it after the next SetGold would leave no
    // gain to show.
    menu_->OnForceCurrencyGold();
    SetGold(1700);
    menu_->DoUserRewardDirector(GoldFromInfinityButton(1500));
    ASSERT_EQ(queue_.size(), 1u) << "the fly-in waits in the scene's queue";

    const Watch w = Run(4.0f);
    EXPECT_EQ(w.mostIcons, 10);
    EXPECT_EQ(w.labelsOpened, 1) << "only the first arriving icon shows the gain";
    EXPECT_EQ(w.counterChanges, 1);
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "1700");
    EXPECT_EQ(menu_->PrevCurrencyGold(), 1700);
    EXPECT_EQ(PoolOf("UserRewardPool")->spawnedCount(), 0) << "every icon arrived and went back";
    EXPECT_EQ(PoolOf("GetRewardInfoItemPool")->spawnedCount(), 0) << "the gain label went back when its close ended";
    EXPECT_TRUE(queue_.empty());
}

TEST_F(RewardFlyInTest, GainLabelReadsTheWholeGainWithSeparators) {
    Frames(2);
    SetGold(100);
    menu_->OnForceCurrencyGold();
    SetGold(1600);
    menu_->DoUserRewardDirector(GoldFromInfinityButton(1500));
    std::string shown;
    // The label is out for a short time, so every frame is searched and the loop ends at the first
    // text; 300 frames are a little over four seconds.
    for (int i = 0; i < 300 && shown.empty(); ++i) {
        Frames(1);
        for (engine::GameObject* label : PoolOf("GetRewardInfoItemPool")->spawnedObjects())
            if (auto* t = label->getComponentInChildren<engine::Text>()) shown = t->text();
    }
    EXPECT_EQ(shown, "+1,500");
}

// Three billion is above 2147483647, the largest signed 32-bit value, so a gain narrowed on the
// way would show as a wrong number. The arrival is called directly, without a flight, and the
// label is out as soon as the call returns.
TEST_F(RewardFlyInTest, GainBeyondThirtyTwoBitsIsShownWhole) {
    Frames(2);
    SetGold(0);
    menu_->OnForceCurrencyGold();
    SetGold(3'000'000'000LL);
    menu_->OnChangeCurrencyGold({360.0f, 1200.0f, 0.0f});
    ASSERT_EQ(PoolOf("GetRewardInfoItemPool")->spawnedCount(), 1);
    Frames(1);
    auto* t = PoolOf("GetRewardInfoItemPool")->spawnedObjects().front()->getComponentInChildren<engine::Text>();
    EXPECT_EQ(t->text(), "+3,000,000,000");
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "3000000000");
}

// The record fell from 500 to 300 before the arrival, so the gain is -200. No label may show it,
// and the counter text stays at the old amount.
TEST_F(RewardFlyInTest, ArrivalAfterSpendingOnlyPopsTheCounter) {
    Frames(2);
    SetGold(500);
    menu_->OnForceCurrencyGold();
    SetGold(300);
    menu_->OnChangeCurrencyGold({360.0f, 1200.0f, 0.0f});
    EXPECT_EQ(PoolOf("GetRewardInfoItemPool")->spawnedCount(), 0);
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "500") << "not rewritten";
}

// 20 items halve to 10 icons, held to 7. Items have no gain label, so that pool must stay unused.
TEST_F(RewardFlyInTest, GameItemBurstFliesSevenIconsToTheCounter) {
    Frames(2);
    UserRewardInfo info = RewardOf(UnifiedInventoryItemType::GameItem, 20);
    info.FromPos = {360.0f, 300.0f, 0.0f};
    menu_->DoUserRewardDirector(info);
    const Watch w = Run(4.0f);
    EXPECT_EQ(w.mostIcons, 7);
    EXPECT_EQ(w.labelsOpened, 0);
    EXPECT_EQ(PoolOf("UserRewardPool")->spawnedCount(), 0);
}

TEST_F(RewardFlyInTest, MenuPumpAndSceneQueueStartTwoRecordsInOneFrame) {
    Frames(2);
    menu_->DoUserRewardDirector(GoldFromInfinityButton(500));
    menu_->DoUserRewardDirector(GoldFromInfinityButton(500));
    menu_->DoUserRewardDirector(GoldFromInfinityButton(500));
    Frames(1);
    // The test's flow has no pump of its own: the menu takes one record a frame.
    EXPECT_EQ(queue_.size(), 2u);
    Frames(1);
    EXPECT_EQ(queue_.size(), 1u);
}

TEST_F(RewardFlyInTest, ToastPoolNeverGrowsAndToastsStackNewestLowest) {
    Frames(2);
    for (int i = 0; i < 4; ++i)
        menu_->ShowNotifyLocKey("COMMON_40", engine::Color::white(), 2.5f, NotificationType::LOCTEXT, 1.0f, 0.0f);
    // A reference to the live list, oldest first, so the later checks see it shrink as toasts
    // close.
    auto& shown = UICommonNotification::AllNotify();
    ASSERT_EQ(shown.size(), 3u) << "a full pool closes its oldest toast";
    EXPECT_EQ(PoolOf("UICommonNotificationPool")->totalCount(), 3);
    const float h = shown.back().get()->SlotHeight();
    ASSERT_GT(h, 0.0f);
    // Each toast sits one slot height above the next newer one: the oldest of three at 2h, the
    // newest at 0.
    EXPECT_FLOAT_EQ(shown[0].get()->TargetOffsetY(), 2 * h);
    EXPECT_FLOAT_EQ(shown[1].get()->TargetOffsetY(), 1 * h);
    EXPECT_FLOAT_EQ(shown[2].get()->TargetOffsetY(), 0.0f);
    Frames(1);
    EXPECT_EQ(shown.back().get()->Text.get()->text(), "Not enough gold!");
    Seconds(3.5f);
    EXPECT_TRUE(shown.empty()) << "every toast closed after its period";
    EXPECT_EQ(PoolOf("UICommonNotificationPool")->spawnedCount(), 0);
}

TEST_F(RewardFlyInTest, ToastPeriodRunsInRealTime) {
    Frames(2);
    // Time scale 0 stops game time while the frames keep stepping, so a toast counted in game time
    // would never close.
    engine_->setTimeScale(0.0f);
    menu_->ShowNotifyLocKey("COMMON_40", engine::Color::white(), 2.5f, NotificationType::LOCTEXT, 1.0f, 0.0f);
    Seconds(3.5f);
    EXPECT_TRUE(UICommonNotification::AllNotify().empty()) << "a frozen game does not hold a toast";
    engine_->setTimeScale(1.0f);
}

}  // namespace
}  // namespace Trelix6
