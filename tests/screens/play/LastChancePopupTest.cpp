/*
 * Checks the offer to continue after a loss, first as a plain decision and then through the
 * pop-up. The offer goes from an ad to a discount to the full price as the continues of one play
 * add up, and it is answered once per opening: true when the ad or the gold grants the continue,
 * false when it is closed or its five seconds run out. The fixture stands in for the ad service
 * and collects answers, events and shop openings. The last test takes the whole way from a lost
 * stage through the paid continue to a win.
 */
#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/play/PlayPopupsFixture.h"
#include "screens/play/chance/LastChanceOffer.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;
using Offer = LastChanceOffer::Offer;
constexpr const char* kPanel = "UIGameLastChancePanel";

// A brick far from the launcher that a shot straight up never reaches.
std::shared_ptr<StageMapData> FarBrick() {
    return BoardMapOf({{"BLK001", 10, 12, 50}});
}

// Decide needs no scene: it takes the continues so far, whether today's ad was used and whether an
// ad is ready. The number beside the offer is the one PriceOf takes, so Discount with 1 costs 600
// and Full with 2 costs 900.
TEST(LastChanceOfferTest, TheLadderGoesAdThenDiscountThenFullPrice) {
    struct Case {
        std::int32_t count;
        bool adUsed, adReady;
        LastChanceOffer::Decision expected;
    };
    const Case cases[] = {
        {0, false, true, {Offer::Ad, 0}},         // the first loss of the day with an ad ready
        {0, false, false, {Offer::Discount, 1}},  // no ad ready
        {0, true, true, {Offer::Discount, 1}},    // today's ad of the mode used
        {1, false, true, {Offer::Discount, 1}},   // after the ad continue
        {2, false, true, {Offer::Full, 2}},       // every continue after
        {2, true, false, {Offer::Full, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastChanceOffer::Decide(c.count, c.adUsed, c.adReady), c.expected)
            << c.count << " " << c.adUsed << " " << c.adReady;
    EXPECT_EQ(LastChanceOffer::PriceOf(1), 600);
    EXPECT_EQ(LastChanceOffer::PriceOf(2), 900);
}

class LastChancePopupTest : public PlayPopupsFixture {
protected:
    void SetUp() override {
        PlayPopupsFixture::SetUp();
        // A skip or a fatal failure in the base setup returns from that function alone, so it is
        // asked for here before anything uses the scene.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both flags are cleared so that adReady_ alone decides whether a first loss offers the
        // ad.
        UserData::Instance().SetDidNormalLastChanceAdsToday(false);
        UserData::Instance().SetDidInfinityLastChanceAdsToday(false);
        Start(FarBrick());
    }
    // Which of the three offers shows.
    std::string ShownButtons() {
        // Joins the names of all the buttons shown, so comparing with a single name also proves
        // that the other two are hidden.
        std::string out;
        for (const char* b : {"AdLastChanceBtn", "GoldDiscountLastChanceBtn", "GoldLastChanceBtn"})
            if (Shown(kPanel, b)) out += std::string(out.empty() ? "" : " ") + b;
        return out;
    }
    std::string CountText() { return TextOf(PopupField(kPanel, "CountText")); }
};

// Walks one play through three continues. The ad costs nothing, then the gold falls from 2000 to
// 1400 and from 1400 to 500.
TEST_F(LastChancePopupTest, AFirstNormalLossWithAnAdReadyOffersTheAdThenSixHundredThenNineHundred) {
    adReady_ = true;
    SetGold(2000);
    OpenLastChance();
    EXPECT_EQ(ShownButtons(), "AdLastChanceBtn");
    PastInputBlock();
    Tap(kPanel, "AdLastChanceBtn");
    ASSERT_EQ(adsShown_, 1);
    EXPECT_TRUE(Popup(kPanel)->activeSelf()) << "the pop-up waits for the ad";
    // Plays the part of the ad service reporting a reward; the continue is granted here and not at
    // the tap.
    adSuccess_();
    EXPECT_EQ(answers_, (std::vector<bool>{true}));
    EXPECT_TRUE(UserData::Instance().DidNormalLastChanceAdsToday());
    EXPECT_FALSE(UserData::Instance().DidInfinityLastChanceAdsToday()) << "the Infinity flag is its own";
    EXPECT_EQ(events_, (std::vector<std::string>{"Service_Etc last_chance_normal", "Service_LastChance 1"}));
    EXPECT_FALSE(Popup(kPanel)->activeSelf());
    EXPECT_EQ(Gold(), 2000);

    // The next loss of the same play: 600, then 900 for every continue after.
    for (const auto& [buttons, gold] :
         {std::pair{"GoldDiscountLastChanceBtn", 1400}, std::pair{"GoldLastChanceBtn", 500}}) {
        OpenLastChance();
        EXPECT_EQ(ShownButtons(), buttons);
        PastInputBlock();
        Tap(kPanel, buttons);
        EXPECT_EQ(Gold(), gold);
        EXPECT_FALSE(Popup(kPanel)->activeSelf());
    }
    EXPECT_EQ(answers_, (std::vector<bool>{true, true, true}));
    // The count stays at 2 after three continues, which keeps the offer at full price from then
    // on, while the event still carries the true number, 3.
    EXPECT_EQ(UserData::Instance().LastPlayRecordInfo().LastChanceCount, 2);
    EXPECT_EQ(events_.back(), "Service_LastChance 3");
    EXPECT_EQ(events_[events_.size() - 2], "GoldSpend ITM007");
    EXPECT_EQ(adsShown_, 1);
}

// Takes both sides of the price: 600 gold buys the continue and leaves 0, while 599 buys nothing
// and opens the shop's gold tab.
TEST_F(LastChancePopupTest, TheDiscountPaysAtExactlyItsPriceAndOneGoldLessOpensTheShopOnGold) {
    for (const auto& [gold, paid] : {std::pair{600, true}, std::pair{599, false}}) {
        SCOPED_TRACE(gold);
        answers_.clear();
        popups_->Shops.clear();
        // Puts the count of continues back to 0. The purchase in the first round would otherwise
        // carry over and change the offer of the second.
        UserData::Instance().InitPlayRecordInfo();
        SetGold(gold);
        OpenLastChance();
        ASSERT_EQ(ShownButtons(), "GoldDiscountLastChanceBtn") << "no ad ready: the discount at once";
        PastInputBlock();
        Tap(kPanel, "GoldDiscountLastChanceBtn");
        if (paid) {
            EXPECT_EQ(Gold(), 0);
            EXPECT_EQ(answers_, (std::vector<bool>{true}));
            EXPECT_TRUE(popups_->Shops.empty());
            EXPECT_EQ(TextOf(hudField("GoldText")), "0");
        } else {
            EXPECT_EQ(Gold(), 599) << "nothing is charged";
            EXPECT_TRUE(answers_.empty());
            EXPECT_EQ(popups_->Shops, (std::vector<IPlayPopups::ShopTab>{IPlayPopups::ShopTab::Gold}));
            EXPECT_TRUE(Popup(kPanel)->activeSelf()) << "the offer stays";
            // The text is compared with its own earlier value, since the seconds already spent in
            // the input block are of no interest here.
            const std::string before = CountText();
            StepSeconds(1.0f);
            EXPECT_NE(CountText(), before) << "the countdown goes on";
            UIPopup::LastPopupStack.Peek()->Close();
        }
    }
}

// Both ways out must decline exactly once and take no gold, even though 5000 would pay for any
// offer.
TEST_F(LastChancePopupTest, TheBackKeyAndTheCloseButtonDecline) {
    SetGold(5000);
    OpenLastChance();
    // The back key closes the top of the pop-up stack.
    ASSERT_EQ(UIPopup::LastPopupStack.Peek(), &LastChance());
    UIPopup::LastPopupStack.Peek()->Close();
    EXPECT_EQ(answers_, (std::vector<bool>{false}));
    EXPECT_FALSE(Popup(kPanel)->activeSelf());
    // A closed offer left on the stack would receive the next back key.
    EXPECT_FALSE(UIPopup::LastPopupStack.Contains(&LastChance()));
    OpenLastChance();
    PastInputBlock();
    Tap(kPanel, "CloseBtn");
    EXPECT_EQ(answers_, (std::vector<bool>{false, false}));
    EXPECT_EQ(Gold(), 5000);
}

TEST_F(LastChancePopupTest, TheCountdownRunsOnRealTimeATouchSkipsASecondAndItsEndDeclinesOnce) {
    // The game's clock is stopped for the whole test, so a countdown that ran on game time would
    // stay at 5.
    engine_->setTimeScale(0.0f);
    OpenLastChance();
    EXPECT_EQ(CountText(), "5");
    // 5 - 1.2 = 3.8 seconds remain, shown rounded up as 4. The touch takes that to 2.8, shown as
    // 3, and the 3.5 seconds stepped later run past the end.
    StepSeconds(1.2f);
    EXPECT_EQ(CountText(), "4") << "a stopped game does not stop the count";
    // A touch anywhere else takes a second off.
    Tap(kPanel, "AnyTouchBtn");
    Step(2);
    EXPECT_EQ(CountText(), "3");
    StepSeconds(3.5f);
    EXPECT_EQ(answers_, (std::vector<bool>{false}));
    EXPECT_FALSE(Popup(kPanel)->activeSelf());
    // Another second after the end must not add a second answer.
    StepSeconds(1.0f);
    EXPECT_EQ(answers_, (std::vector<bool>{false}));

    // Less than a second left: a touch ends the count, which declines.
    OpenLastChance();
    // About 0.7 seconds remain, less than the one second a touch takes off.
    StepSeconds(4.3f);
    ASSERT_TRUE(Popup(kPanel)->activeSelf());
    Tap(kPanel, "AnyTouchBtn");
    Step(2);
    EXPECT_EQ(answers_, (std::vector<bool>{false, false}));
    EXPECT_FALSE(Popup(kPanel)->activeSelf());
}

TEST_F(LastChancePopupTest, NoAdAtTheAdButtonDeclines) {
    adReady_ = true;
    OpenLastChance();
    ASSERT_EQ(ShownButtons(), "AdLastChanceBtn");
    PastInputBlock();
    // The ad was ready when the offer opened and is gone at the tap, so the button has to ask
    // again instead of relying on the opening.
    adReady_ = false;
    Tap(kPanel, "AdLastChanceBtn");
    EXPECT_EQ(adsShown_, 0);
    EXPECT_EQ(answers_, (std::vector<bool>{false}));
    EXPECT_FALSE(Popup(kPanel)->activeSelf());
}

// An answer belongs to the opening that asked for it. Once the countdown has declined, the reward
// of its ad must change nothing: no answer, no used-ad flag, no event.
TEST_F(LastChancePopupTest, AnAdWithoutRewardLeavesTheCountToDecideAndALateRewardIsIgnored) {
    adReady_ = true;
    OpenLastChance();
    PastInputBlock();
    Tap(kPanel, "AdLastChanceBtn");
    ASSERT_EQ(adsShown_, 1);
    adFail_ = nullptr;  // the ad is up; the count runs on
    StepSeconds(5.0f);
    ASSERT_EQ(answers_, (std::vector<bool>{false}));
    // The reward of that ad arrives after the countdown closed the offer.
    adSuccess_();
    EXPECT_EQ(answers_, (std::vector<bool>{false}));
    EXPECT_FALSE(UserData::Instance().DidNormalLastChanceAdsToday());
    EXPECT_TRUE(events_.empty());
    // A reward for an earlier opening does not answer a later one either.
    OpenLastChance();
    // Calls the callback of the first opening while the second is showing. It must neither answer
    // nor close the new offer.
    adSuccess_();
    EXPECT_EQ(answers_, (std::vector<bool>{false}));
    EXPECT_TRUE(Popup(kPanel)->activeSelf());
}

// After the paid continue, a second close, a direct call of the full-price handler and a wait
// longer than the countdown are all tried. The gold stays at 900 - 600 = 300.
TEST_F(LastChancePopupTest, AGrantedContinueIsAnsweredOnceThoughThePopupClosesAgain) {
    SetGold(900);
    OpenLastChance();
    PastInputBlock();
    Tap(kPanel, "GoldDiscountLastChanceBtn");
    ASSERT_EQ(answers_, (std::vector<bool>{true}));
    LastChance().Close();
    LastChance().OnClickGoldLastChanceBtn();
    StepSeconds(6.0f);
    EXPECT_EQ(answers_, (std::vector<bool>{true}));
    EXPECT_EQ(Gold(), 300);
}

// The Normal flag is set and the Infinity flag is still clear from SetUp, so the same ready ad is
// refused in one mode and offered in the other.
TEST_F(LastChancePopupTest, InfinityKeepsItsOwnAdFlag) {
    UserData::Instance().SetDidNormalLastChanceAdsToday(true);
    adReady_ = true;
    OpenLastChance();
    EXPECT_EQ(ShownButtons(), "GoldDiscountLastChanceBtn") << "Normal: today's ad used";
    UIPopup::LastPopupStack.Peek()->Close();
    gm().TheWorld().TerminateWorld();

    // An Infinity start keeps the play record; a fresh one stands for another run.
    UserData::Instance().InitPlayRecordInfo();
    gm().StartGameModeInfinity();
    ASSERT_TRUE(UntilAim());
    ASSERT_EQ(gm().TheWorld().LastGameModeType(), GameModeType::Infinity);
    // Drops the decline that closing the Normal offer has just added.
    answers_.clear();
    OpenLastChance();
    EXPECT_EQ(ShownButtons(), "AdLastChanceBtn");
    PastInputBlock();
    Tap(kPanel, "AdLastChanceBtn");
    adSuccess_();
    EXPECT_TRUE(UserData::Instance().DidInfinityLastChanceAdsToday());
    // The events were not cleared in between, so finding this one at the front also shows that the
    // declined Normal offer logged nothing.
    EXPECT_EQ(events_.front(), "Service_Etc last_chance_infinity");
}

// The whole road: the stage is lost, the offer opens from the play controller, 600 gold
// clear the bottom rows and the stage is won.
TEST_F(LastChancePopupTest, ALostStageTakenBackForGoldIsWon) {
    // SetUp has already started a stage with the far brick, which has to end before this one
    // begins.
    gm().TheWorld().TerminateWorld();
    SetGold(600);
    UserData::Instance().InitPlayRecordInfo();
    Start(BoardMapOf({{"BLK001", 10, 1, 400}}));
    // A shot straight up never reaches the brick, which then drops onto the bottom row.
    Shoot({0.0f, 2.0f, 0.0f});
    // At most 2100 steps, so that a stage which never offers the continue fails at the next check
    // instead of looping for ever.
    for (int i = 0; i < 70 * 30 && !Popup(kPanel)->activeSelf(); ++i) Step();
    ASSERT_TRUE(Popup(kPanel)->activeSelf()) << "no offer after the loss";
    // While the offer is open the loss is not final, so no result screen may have been shown.
    EXPECT_EQ(screens().LastResult(), PlayScreens::Result::None);
    EXPECT_EQ(ShownButtons(), "GoldDiscountLastChanceBtn");
    PastInputBlock();
    Tap(kPanel, "GoldDiscountLastChanceBtn");
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(UserData::Instance().LastPlayRecordInfo().LastChanceRealLogCount, 1);
    // The continue alone has to bring the win: no further shot is fired in this loop.
    for (int i = 0; i < 70 * 30 && screens().LastResult() == PlayScreens::Result::None; ++i) Step();
    EXPECT_EQ(screens().LastResult(), PlayScreens::Result::Success);
}

}  // namespace
}  // namespace Trelix6
