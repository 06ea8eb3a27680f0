/*
 * Drives the main menu and the exit panel by pressing their buttons or calling their click
 * handlers, then reads the result from texts found by object path and from what the fixture
 * recorded: stages started, shares, pages opened and quits. The fixture's state_ tells the menu
 * whether a game is in play. That decides where the gold text goes and whether the frame is
 * tinted, so tests set it just before the call they check.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/randomize/Selector.h"
#include "screens/menu/UIExitPanel.h"
#include "screens/menu/MenuFixture.h"

namespace Trelix6 {
namespace {

class MainMenuTest : public MenuFixture {};

TEST_F(MainMenuTest, OpeningShowsTheBalanceAndStars) {
    SetGold(1234);
    User().GetCurrency(UnifiedInventoryCurrencyType::Star)->Quantity = 17;
    menu_->Open();
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "1234");
    EXPECT_EQ(TextAt("MainCanvas/MainMenuPanel/TopBG/CurrencyStarRewardBtn/CurrencyStarQuantity"), "17");
    // Opening also takes the current balance as the previous one, so the menu does not start with
    // a difference still to show.
    EXPECT_EQ(menu_->PrevCurrencyGold(), 1234);
}

TEST_F(MainMenuTest, GoldTextGoesToTheHeadsUpCounterInPlay) {
    struct Counter : IGameGoldCounter {
        std::string text;
        int pops = 0;
        void SetGoldText(const std::string& t) override { text = t; }
        engine::Vector3 GoldIconWorldPosition() const override { return {600.0f, 1200.0f, 0.0f}; }
        void PopGoldCounter() override { ++pops; }
    } counter;
    menu_->SetGameGoldCounter(&counter);
    menu_->Open();
    // The state changes only after Open, so the top bar already holds the older balance. In play
    // the 777 must reach the counter alone and leave that text as it was.
    state_ = MenuSceneState::Game;
    SetGold(777);
    menu_->OnForceCurrencyGold();
    EXPECT_EQ(counter.text, "777");
    EXPECT_NE(TextAt("MainCanvas/MainMenuPanel/TopBG/GoldBtn/GoldQuantityText"), "777");
    menu_->OnChangeCurrencyGold({600.0f, 1200.0f, 0.0f});
    EXPECT_EQ(counter.pops, 1);
    // The counter is a local and the menu keeps a pointer to it, so the pointer is cleared before
    // the counter goes out of scope.
    menu_->SetGameGoldCounter(nullptr);
}

TEST_F(MainMenuTest, InfinityButtonStartsInfinity) {
    menu_->Open();
    ASSERT_TRUE(menu_->InfinityModeBtn.get()->press());
    ASSERT_EQ(started_.size(), 1u);
    // Infinity mode is started through the same call as a stage, with -1 in place of a stage
    // number.
    EXPECT_EQ(started_[0], -1);
}

TEST_F(MainMenuTest, RefusedShareIsLoggedNotThrown) {
    links_.refuse = true;
    EXPECT_NO_THROW(menu_->OnClickShareBtn());
    // The refusal must end inside the click handler: one log entry, and no exception for the
    // button's caller.
    EXPECT_EQ(LogCount("the share was refused: no activity to share with"), 1);
    links_.refuse = false;
    menu_->OnClickShareBtn();
    ASSERT_EQ(links_.shares.size(), 1u);
    EXPECT_NE(links_.shares[0].find(" | market://details?id="), std::string::npos);
    EXPECT_NE(links_.shares[0].find("Trelix Bricks"), std::string::npos) << "a share text in the player's language";
}

TEST_F(MainMenuTest, ShareShufflesItsKeysInPlace) {
    // A fixed seed makes the four shuffles the same on every run.
    Net::Orvane::Randomize::Selector::SeedAndReset(11);
    const auto before = UIMainMenuPanel::kShareLocKeys;
    for (int i = 0; i < 4; ++i) menu_->OnClickShareBtn();
    auto sorted = UIMainMenuPanel::kShareLocKeys;
    // The shared list itself is shuffled, so its order carries over between clicks and tests.
    // Sorting a copy checks what must hold in any order: no key is lost or doubled.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"RELEASE_01", "RELEASE_02", "RELEASE_03"}));
    EXPECT_EQ(links_.shares.size(), 4u);
    (void)before;
}

TEST_F(MainMenuTest, MoreGamesOpensTheMakersPage) {
    menu_->OnClickMoregameBtn();
    ASSERT_EQ(links_.pages.size(), 1u);
    EXPECT_EQ(links_.pages[0], "market://search?q=pub:Trelix");
}

TEST_F(MainMenuTest, FreeGoldButtonStaysHiddenOnceTaken) {
    // Set before Open, so the menu opens with the free gold already taken.
    User().SetMainMenuFreeGold(true);
    menu_->Open();
    EXPECT_FALSE(menu_->ADFreeGoldBtn.get()->gameObject().activeSelf());
}

TEST_F(MainMenuTest, PreviewSwitchShowsExactlyOneButton) {
    menu_->Open();
    EXPECT_TRUE(menu_->BallSkinPreviewMenuBtn.get()->gameObject().activeSelf());
    EXPECT_FALSE(menu_->StageMenuBtn.get()->gameObject().activeSelf());
    // Each of the two buttons hides itself and shows the other, so a way back is always on screen.
    menu_->OnClickBallSkinPreviewMenuBtn();
    EXPECT_FALSE(menu_->BallSkinPreviewMenuBtn.get()->gameObject().activeSelf());
    EXPECT_TRUE(menu_->StageMenuBtn.get()->gameObject().activeSelf());
    menu_->OnClickStageMenuBtn();
    EXPECT_TRUE(menu_->BallSkinPreviewMenuBtn.get()->gameObject().activeSelf());
    EXPECT_FALSE(menu_->StageMenuBtn.get()->gameObject().activeSelf());
}

TEST_F(MainMenuTest, FrameTintOutsidePlayOnly) {
    menu_->Open();
    ASSERT_FALSE(menu_->ExceptMainOverlayFrameImages.empty());
    engine::Image* frame = menu_->ExceptMainOverlayFrameImages.front().get();
    EXPECT_NEAR(frame->color().g, 118.0f / 255.0f, 1e-4);
    // The tint has a green of 118 / 255, about 0.463. White is set by hand so that a tint wrongly
    // applied in play would pull the value back down from 1.
    frame->setColor(engine::Color::white());
    state_ = MenuSceneState::Game;
    menu_->UpdateSkin();
    EXPECT_FLOAT_EQ(frame->color().g, 1.0f);
}

TEST_F(MainMenuTest, ExitYesQuitsOneFrameAfterClosingAndNoJustCloses) {
    auto* exit = exitPanel_->getComponent<UIExitPanel>();
    ASSERT_NE(exit, nullptr);
    exitPanel_->setActive(true);
    exit->Open();
    // Opening puts the panel on top of the shared popup stack, and closing must take it off again,
    // or the stack would still name a hidden panel.
    ASSERT_EQ(Net::Orvane::Halcyx::UIPopup::LastPopupStack.Peek(), exit);
    ASSERT_TRUE(exit->NoBtn.get()->press());
    EXPECT_FALSE(exitPanel_->activeSelf());
    EXPECT_TRUE(Net::Orvane::Halcyx::UIPopup::LastPopupStack.Empty());
    // A confirmed quit needs one frame, so two are enough to show that No did not schedule one.
    Frames(2);
    EXPECT_EQ(quits_, 0);

    exitPanel_->setActive(true);
    exit->Open();
    ASSERT_TRUE(exit->YesBtn.get()->press());
    EXPECT_FALSE(exitPanel_->activeSelf()) << "closed first";
    EXPECT_EQ(quits_, 0) << "the quit waits a frame";
    Frames(1);
    EXPECT_EQ(quits_, 1);
}

}  // namespace
}  // namespace Trelix6
