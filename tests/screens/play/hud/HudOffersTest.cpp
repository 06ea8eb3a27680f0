/*
 * Drives the play HUD on a running board and checks its aiming slider, item row, undo, purchase
 * pop-up, rewarded offer, gift box and help panels. Two plain tests come first and exercise the
 * slider's angle formula and the box's drift without a stage. The fixture replaces ports for
 * pop-ups, gold logging and input blocking with recorders, so a test can compare what the HUD
 * asked for with the gold, item counts and play record it left. A typical test sets quantities or
 * ports, starts a stage, acts, steps frames, and waits for the next aiming turn before it reads
 * the results. Ports that decide an offer are set before the stage starts, because the choice is
 * made at the turn start.
 */
#include <cmath>

#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "screens/play/PlayScreensFixture.h"
#include "screens/play/offers/AimSlider.h"
#include "screens/play/offers/GiftBoxDrift.h"
#include "screens/play/offers/ItemSlots.h"

namespace Trelix6 {
namespace {

using Net::Orvane::Halcyx::UIPopup;

// A brick far from the launcher that a shot straight up never reaches, and a plain one
// in the middle so the board holds a countable brick.
std::shared_ptr<StageMapData> FarBricks() {
    return BoardMapOf({{"BLK001", 10, 12, 50}, {"BLK001", 0, 12, 50}, {"BLK001", 5, 10, 40}});
}

// The pop-ups other screens own, with what was asked of them.
class RecordingPopups : public StandInPlayPopups {
public:
    // Records the tab instead of opening anything, so a refused purchase can be recognised by the
    // one entry it leaves.
    void OpenShop(ShopTab tab) override { shops.push_back(tab); }
    std::vector<ShopTab> shops;
};

// Adds short accessors for the HUD's slots, slider and purchase rows to the play fixture, plus the
// three recorders that SetUp hooks to the ports.
class HudOffersTest : public PlayScreensFixture {
protected:
    // The base runs first because it provides the ports that are changed here. A skip in the base
    // only leaves the base's own SetUp, so IsSkipped has to be asked before ports_ is touched.
    void SetUp() override {
        PlayScreensFixture::SetUp();
        if (IsSkipped()) return;
        popups_ = std::make_shared<RecordingPopups>();
        ports_->Popups = popups_;
        ports_->LogEventGoldSpend = [this](const std::string& id) { goldSpends_.push_back(id); };
        // Keeps a balance rather than a flag: two blocks and one release leave 1. A test that
        // expects 0 therefore proves that each block was matched by a release.
        ports_->SetPreventEmpty = [this](bool block) { blocks_ += block ? 1 : -1; };
        // The stage-0 tutorial would take every touch; these tests play stage 1's row.
    }
    void StartStage(std::shared_ptr<StageMapData> map) { Start(std::move(map), 1); }

    UserData& user() { return UserData::Instance(); }
    // Overwrites the balance instead of adding to it, so the expected remainder follows from this
    // number alone.
    void SetGold(std::int64_t gold) { user().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = gold; }
    std::int64_t Gold() { return user().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    void SetItems(int slot, std::int64_t quantity) { ItemSlots::PlayerItem(slot)->Quantity = quantity; }
    // Looks up the slot's root by its indexed field name, then the named child below it. The root
    // is dereferenced unchecked, so the slot index must exist in the HUD.
    engine::GameObject* Slot(int slot, std::string_view name) {
        return ScreenFields::Find(*hudField(ScreenFields::Indexed(UIGameMainPanel::kSlotField, slot)), name);
    }
    // Reads the button's interactable flag, not its visibility; tests that care whether the slot
    // is shown look at activeSelf instead.
    bool SlotUsable(int slot) { return Slot(slot, "UseBtn")->getComponent<engine::Button>()->interactable(); }
    engine::Slider& AimBar() { return *hudField("BallControllerScrollbar")->getComponent<engine::Slider>(); }
    UIBallControllerPanel& Catcher() { return *hud().BallControllerPanel(); }
    engine::Vector2 CatcherCentre() {
        return hudField("UIBallControllerPanel")->getComponent<engine::RectTransform>()->referenceRect().center();
    }
    bool Volley() { return gm().TheWorld().TheState() == TXWorld::State::BallShooting; }
    UIGameItemPurchasePanel* Purchase() { return Panel<UIGameItemPurchasePanel>("UIGameItemPurchasePanel"); }
    // Gives null when the row is not found, which Tap turns into a test failure instead of a
    // crash.
    engine::GameObject* PurchaseRow(int row, std::string_view name) {
        engine::GameObject* r = ScreenFieldsOf("OverlayCanvas/PopupRoot/UIGameItemPurchasePanel",
                                               ScreenFields::Indexed(UIGameItemPurchasePanel::kRowField, row));
        return r ? ScreenFields::Find(*r, name) : nullptr;
    }
    // Uses press(), which reports false for a button that cannot be used, so a tap also proves
    // usability. The assertions only leave this helper; the calling test runs on after a failure.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        ASSERT_TRUE(go->getComponent<engine::Button>()->press()) << go->name() << " is not usable";
    }
    // A shot straight up, by the board's drag.
    void ShootUp() { Shoot({0.0f, 3.0f, 0.0f}); }

    std::shared_ptr<RecordingPopups> popups_;
    std::vector<std::string> goldSpends_;
    // Blocks minus releases of input so far; above 0 while an effect or undo holds the input, 0
    // again when it is done.
    int blocks_ = 0;
};

TEST(AimSliderTest, TheSliderValueTurnsTheAimFromLeftToRight) {
    // The angle is linear, ratio * 170 - 85: 0.25 gives 42.5 - 85 = -42.5. The ratios -1 and 2 lie
    // outside the slider's range and must be clamped to its ends.
    const std::vector<std::pair<float, float>> cases = {{0.0f, -85.0f}, {0.25f, -42.5f}, {0.5f, 0.0f},
                                                        {0.75f, 42.5f}, {1.0f, 85.0f}, {-1.0f, -85.0f}, {2.0f, 85.0f}};
    for (const auto& [ratio, degrees] : cases) EXPECT_FLOAT_EQ(AimSlider::AngleOf(ratio), degrees) << ratio;
    // An angle of 90 degrees gives x 1 and y 0, so angles are measured from straight up, not from
    // the x axis. The comparison has a tolerance because the float result need not be exactly 0 or
    // 1.
    const engine::Vector3 right = AimSlider::DirectionOf(90.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(right.y, 0.0f, 1e-6f);
}

TEST(GiftBoxDriftTest, TheBoxEntersFourTimesFasterThenDriftsAtRestSize) {
    GiftBoxDrift drift(3.6f, {});
    EXPECT_FLOAT_EQ(drift.X(), -4.4f);
    // The first argument is the time since the box started, the second the length of the frame. At
    // time 0 the factor is 4, so the box moves 4 * 0.1 * 0.6667 = 0.26668 to the right.
    ASSERT_TRUE(drift.Step(0.0f, 0.1f));
    EXPECT_FLOAT_EQ(drift.SpeedFactor(), 4.0f);
    EXPECT_FLOAT_EQ(drift.Scale(), 4.0f);
    EXPECT_NEAR(drift.X(), -4.4f + 4.0f * 0.1f * 0.6667f, 1e-5f);
    // By 0.3334 s the entry is over: the speed factor has dropped from 4 to 1 and the scale from 4
    // to its resting 1.5.
    ASSERT_TRUE(drift.Step(0.3334f, 0.1f));
    EXPECT_FLOAT_EQ(drift.SpeedFactor(), 1.0f);
    EXPECT_FLOAT_EQ(drift.Scale(), 1.5f);
    // Runs the drift out until Step reports the end, which must not come before the box is at
    // least its own size past x = 0. The loop has no other exit.
    float t = 0.4f;
    while (drift.Step(t, 0.1f)) t += 0.1f;
    EXPECT_GE(drift.X(), drift.Size());
}

TEST_F(HudOffersTest, SliderValuesSetTheAimAngleAndTheTurnStartCentresIt) {
    StartStage(FarBricks());
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, -85.0f}, {0.25f, -42.5f}, {0.5f, 0.0f}, {0.75f, 42.5f}, {1.0f, 85.0f}};
    for (const auto& [ratio, degrees] : cases) {
        // Moves the slider away first, so the tested value is a real change. For 0.5 the detour is
        // 0.4, which stands for -17 degrees, so an expected 0 cannot be left over from before.
        AimBar().setValue(ratio == 0.5f ? 0.4f : 0.5f);
        AimBar().setValue(ratio);
        EXPECT_FLOAT_EQ(hud().LerpValue(), degrees) << ratio;
    }
    // 0.9 stands for 68 degrees. The shot is then made by the board's drag, so only the next turn
    // start can explain the slider being back at 0.5.
    AimBar().setValue(0.9f);
    ShootUp();
    ASSERT_TRUE(UntilAim());
    EXPECT_FLOAT_EQ(AimBar().value(), 0.5f);
    EXPECT_FLOAT_EQ(hud().LerpValue(), 0.0f);
}

TEST_F(HudOffersTest, TheToggleSwapsTheItemRowAndTheSliderRowAndTheChoiceHoldsForTheStage) {
    StartStage(FarBricks());
    // Read this flag the other way round from its name: it is true at the start and goes false
    // once the slider row is on screen.
    EXPECT_TRUE(hud().IsShootingScrollBar());
    Press("GameCanvas/UIGameMainPanel", "ToggleShootingScrollbarBtn");
    // Leaves time for the swap to finish before the active flags of both rows are read.
    StepSeconds(0.5f);
    EXPECT_FALSE(hud().IsShootingScrollBar());
    EXPECT_FALSE(hudField("UIShootingItemGroupAnim")->find("Content")->activeSelf());
    EXPECT_TRUE(hudField("UIShootingScrollBarGroupAnim")->find("Content")->activeSelf());
    EXPECT_TRUE(hudField("ToggleShootingShootingIcon")->getComponent<engine::Image>()->enabled());
    EXPECT_FALSE(hudField("ToggleShootingItemIcon")->getComponent<engine::Image>()->enabled());
    ShootUp();
    ASSERT_TRUE(UntilAim());
    StepSeconds(0.5f);
    EXPECT_FALSE(hud().IsShootingScrollBar()) << "the choice is kept from turn to turn";
    EXPECT_TRUE(hudField("UIShootingScrollBarGroupAnim")->find("Content")->activeSelf());
}

TEST_F(HudOffersTest, ASliderReleaseFiresOneShotAlongTheSliderAngle) {
    StartStage(FarBricks());
    Press("GameCanvas/UIGameMainPanel", "ToggleShootingScrollbarBtn");
    StepSeconds(0.5f);
    AimBar().setValue(0.75f);
    engine::Input& input = engine_->input();
    input.pointerDown(CatcherCentre(), engine::PointerSpace::Reference);
    // Three frames with the finger down must aim without firing; the shot belongs to the release.
    Step(3);
    EXPECT_TRUE(Catcher().IsPointerDown);
    EXPECT_FALSE(Volley());
    BallDragController* drag = board_->DragController();
    // The slider aims through the board's own drag controller, so its direction is compared here.
    // At 42.5 degrees that is about (0.676, 0.737).
    const engine::Vector3 want = AimSlider::DirectionOf(42.5f);
    EXPECT_NEAR(drag->Direction().x, want.x, 1e-3f);
    EXPECT_NEAR(drag->Direction().y, want.y, 1e-3f);
    input.pointerUp(CatcherCentre(), engine::PointerSpace::Reference);
    Step();
    EXPECT_TRUE(Volley());
    EXPECT_FALSE(Catcher().IsPointerDown);
    // The shot switches the catcher itself off, which is what keeps a second press in the same
    // volley from doing anything.
    EXPECT_FALSE(Catcher().enabled()) << "one shot per turn";
    EXPECT_TRUE(hudField("UIGatherCanvasGroup")->getComponent<engine::CanvasGroup>()->interactable());

    // Pressed again in the volley: the catcher is off and nothing more is fired.
    const std::int32_t turn = gm().TheWorld().TurnCount();
    input.pointerDown(CatcherCentre(), engine::PointerSpace::Reference);
    Step(2);
    input.pointerUp(CatcherCentre(), engine::PointerSpace::Reference);
    Step();
    EXPECT_FALSE(Catcher().IsPointerDown);
    ASSERT_TRUE(UntilAim());
    // The turn was read during the volley, so exactly one more means that the second press neither
    // fired nor queued a shot.
    EXPECT_EQ(gm().TheWorld().TurnCount(), turn + 1);
    EXPECT_TRUE(Catcher().enabled()) << "every turn start enables the catcher again";
}

TEST_F(HudOffersTest, TheCatcherFiresNothingWhileAimingIsNotAllowedAndALostReleaseCountsAsOne) {
    StartStage(FarBricks());
    ShootUp();
    Step();
    ASSERT_TRUE(Volley());
    // Pressed while the balls fly (the catcher switched on by hand): no second shot.
    Catcher().setEnabled(true);
    // Calls the handler directly, so the engine's input knows of no finger. The catcher notices
    // that in the next frames and treats it as a release.
    Catcher().OnPointerDown(engine::PointerEventData{});
    Step(2);
    EXPECT_FALSE(Catcher().IsPointerDown) << "no finger on the screen: released";
    EXPECT_TRUE(Volley());
    // A refused shot must leave the catcher on, because only a shot that was really fired uses up
    // the turn.
    EXPECT_TRUE(Catcher().enabled());
    ASSERT_TRUE(UntilAim());

    // At the next turn a press whose release never comes still fires once.
    const std::int32_t turn = gm().TheWorld().TurnCount();
    // The same press without a finger, now in an aiming turn: one frame is enough to take it as
    // released and fire.
    Catcher().OnPointerDown(engine::PointerEventData{});
    Step();
    EXPECT_TRUE(Volley());
    // The drag must not be left waiting for a release that will never come, or it would carry the
    // old press into the next turn.
    EXPECT_FALSE(board_->DragController()->IsReadyPressTouch());
    ASSERT_TRUE(UntilAim());
    EXPECT_EQ(gm().TheWorld().TurnCount(), turn + 1);
}

TEST_F(HudOffersTest, AShotOutsideTheAimingTurnIsRefusedBeforeTheScreensHearOfIt) {
    StartStage(FarBricks());
    ShootUp();
    Step();
    ASSERT_TRUE(Volley());
    // Taken just before the call, since the test asks only that a refused shot changes nothing,
    // not which state the group is in.
    const bool gatherBefore = hudField("UIGatherCanvasGroup")->getComponent<engine::CanvasGroup>()->interactable();
    gm().OnFireShooting({0.0f, 1.0f});
    EXPECT_TRUE(Volley());
    EXPECT_EQ(hudField("UIGatherCanvasGroup")->getComponent<engine::CanvasGroup>()->interactable(), gatherBefore);
}

TEST_F(HudOffersTest, UndoCostsTwoHundredGoldAndIsOfferedOnlyToThoseWhoHaveIt) {
    struct Case {
        std::int64_t gold;
        bool usable;
    };
    // 199 and 200 sit on either side of the price, and 500 shows that exactly 200 is taken,
    // leaving 300.
    for (const Case c : {Case{199, false}, Case{200, true}, Case{500, true}}) {
        SCOPED_TRACE(c.gold);
        StartStage(FarBricks());
        // The recorder is shared by the three rounds, so a purchase logged in one would otherwise
        // be counted in the next.
        goldSpends_.clear();
        // Set before the shot because the button is judged in the volley that follows, when an
        // undo is possible.
        SetGold(c.gold);
        EXPECT_EQ(TextOf(hudField("UndoTurnBtnPriceText")), "200");
        ShootUp();
        Step();
        auto* undo = hudField("UndoTurnBtn")->getComponent<engine::Button>();
        const engine::Color price = hudField("UndoTurnBtnPriceText")->getComponent<engine::Text>()->color();
        EXPECT_EQ(undo->interactable(), c.usable);
        // Too little gold dims the price to half brightness while its alpha stays 1, so the text
        // is darkened and not faded.
        EXPECT_FLOAT_EQ(price.r, c.usable ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(price.a, 1.0f);
        // Calls the handler rather than pressing the button, so with 199 gold the handler's own
        // check is tested too: no gold goes, nothing is logged and no undo runs.
        hud().OnClickUndoTurnBtn();
        EXPECT_EQ(Gold(), c.usable ? c.gold - 200 : c.gold);
        EXPECT_EQ(user().LastPlayRecordInfo().Item5UseCount, c.usable ? 1 : 0);
        EXPECT_EQ(goldSpends_, c.usable ? std::vector<std::string>{"ITM005"} : std::vector<std::string>{});
        EXPECT_EQ(hud().IsUndoRunning(), c.usable);
        ASSERT_TRUE(UntilAim());
        // Ends this round's world so that the next round can start a stage afresh.
        gm().TheWorld().TerminateWorld();
    }
}

TEST_F(HudOffersTest, TwoUndosInOnePlayLeaveTheUndoMarkAtOneAndTakeTheTurnBack) {
    StartStage(FarBricks());
    SetGold(1000);
    const std::int32_t turn = gm().TheWorld().TurnCount();
    for (int i = 0; i < 2; ++i) {
        ShootUp();
        Step();
        ASSERT_TRUE(Volley());
        hud().OnClickUndoTurnBtn();
        EXPECT_GT(blocks_, 0) << "input is blocked through the undo";
        ASSERT_TRUE(UntilAim());
        // Both rounds must return to 0; a block left over from the first undo would show here
        // before the second begins.
        EXPECT_EQ(blocks_, 0);
        EXPECT_EQ(gm().TheWorld().TurnCount(), turn) << "the turn was taken back";
        EXPECT_FALSE(gm().IsUndoProcessing());
    }
    EXPECT_EQ(Gold(), 600);
    // The record holds a mark, not a count: both undos were paid for, 1000 - 2 * 200 = 600, yet
    // the value stays at 1.
    EXPECT_EQ(user().LastPlayRecordInfo().Item5UseCount, 1);
}

TEST_F(HudOffersTest, SlotsShowTheirCountsAndAnEmptySlotOpensThePurchasePopup) {
    SetItems(0, 0);
    SetItems(2, 7);
    StartStage(FarBricks());
    EXPECT_EQ(TextOf(Slot(0, "QuantityText")), "0");
    EXPECT_EQ(TextOf(Slot(2, "QuantityText")), "7");
    EXPECT_TRUE(Slot(0, "UseBtn")->activeSelf()) << "no ad ready: the item row shows at turn 0";
    EXPECT_FALSE(hudField("FirstChanceBtn")->activeSelf());
    const std::int64_t gold = Gold();
    // The button of an empty slot stays usable, since pressing it is the way to the purchase
    // pop-up. Nothing may be spent, used or started by that press.
    Tap(Slot(0, "UseBtn"));
    ASSERT_NE(Purchase(), nullptr);
    EXPECT_TRUE(Purchase()->gameObject().activeSelf());
    EXPECT_TRUE(UIPopup::LastPopupStack.Contains(Purchase()));
    EXPECT_EQ(ItemSlots::Quantity(0), 0);
    EXPECT_EQ(Gold(), gold);
    EXPECT_FALSE(hud().IsItemActionRunning());
}

TEST_F(HudOffersTest, BuyingTwelveOfTheFirstSlotAddsTwelveLaserDropsForExactlyItsPrice) {
    SetItems(0, 0);
    StartStage(FarBricks());
    hud().OpenItemPurchase();
    Step();
    // Prices are taken from the panel itself, so the test holds whatever the price table says, as
    // long as a dozen is not free.
    const std::int32_t price12 = UIGameItemPurchasePanel::PriceOf(0, 12);
    const std::int32_t price3 = UIGameItemPurchasePanel::PriceOf(0, 3);
    ASSERT_GT(price12, 0);
    // The fields named 10x carry the larger pack, which holds 12.
    EXPECT_EQ(TextOf(PurchaseRow(0, "Quantity10xText")), "x12");
    EXPECT_EQ(TextOf(PurchaseRow(0, "Price10xText")), "x" + std::to_string(price12));

    SetGold(price12 - 1);
    // One gold short: the purchase reports false, sends the player to the gold tab of the shop,
    // and leaves balance, quantity and log untouched.
    EXPECT_FALSE(Purchase()->OnClickItemBuy(0, 12));
    EXPECT_EQ(popups_->shops, std::vector<IPlayPopups::ShopTab>{IPlayPopups::ShopTab::Gold});
    EXPECT_EQ(ItemSlots::Quantity(0), 0);
    EXPECT_EQ(Gold(), price12 - 1);
    EXPECT_TRUE(goldSpends_.empty());

    // Enough for both packs and no more, so any wrong charge shows: the first leaves price3, the
    // second leaves 0.
    SetGold(price12 + price3);
    Tap(PurchaseRow(0, "Buy10xBtn"));
    EXPECT_EQ(user().FindInventoryItem(UnifiedInventoryItemType::GameItem, "ITM004")->Quantity, 12);
    EXPECT_EQ(TextOf(Slot(0, "QuantityText")), "12");
    EXPECT_EQ(Gold(), price3);
    Tap(PurchaseRow(0, "Buy3xBtn"));
    EXPECT_EQ(ItemSlots::Quantity(0), 15);
    EXPECT_EQ(Gold(), 0);
    // One entry is logged for each purchase, not for each of the 15 items.
    EXPECT_EQ(goldSpends_, (std::vector<std::string>{"ITM004", "ITM004"}));
    EXPECT_TRUE(Purchase()->gameObject().activeSelf()) << "it stays open for the next purchase";
    Press("OverlayCanvas/PopupRoot/UIGameItemPurchasePanel", "CloseBtn");
    EXPECT_FALSE(Purchase()->gameObject().activeSelf());
}

TEST_F(HudOffersTest, UsedItemsTakeEffectAndCountEachUnderItsOwnStatistic) {
    SetItems(1, 2);
    SetItems(3, 2);
    StartStage(FarBricks());
    hud().OnClickItemUseBtn(1);
    // The item is taken as soon as it is used, well before its effect is counted.
    EXPECT_EQ(ItemSlots::Quantity(1), 1);
    EXPECT_GT(blocks_, 0);
    // Stops at 1.601 s, just short of the effect; the further 0.3 s below goes past it. The effect
    // therefore has to land between 1.601 s and 1.901 s.
    StepSeconds(0.667f + 0.334f + 0.6f);
    EXPECT_EQ(user().LastPlayRecordInfo().Item3UseCount, 0) << "the effect comes at 70 % of the fade";
    StepSeconds(0.3f);
    EXPECT_EQ(user().LastPlayRecordInfo().Item3UseCount, 1);
    // One iron wall is still in stock, so the slot is shut because of the wall already used in
    // this turn and not for want of items.
    EXPECT_FALSE(SlotUsable(1));
    StepSeconds(1.0f);
    EXPECT_FALSE(hud().IsItemActionRunning());
    EXPECT_EQ(blocks_, 0);

    hud().OnClickItemUseBtn(3);
    StepSeconds(2.5f);
    const auto& record = user().LastPlayRecordInfo();
    // Slot 3 raises the first statistic, not the one its position suggests, and the two that
    // belong to the unused slots stay at 0.
    EXPECT_EQ(record.Item1UseCount, 1);
    EXPECT_EQ(record.Item2UseCount, 0);
    EXPECT_EQ(record.Item4UseCount, 0);
    EXPECT_EQ(TextOf(Slot(3, "QuantityText")), "1");

    ShootUp();
    ASSERT_TRUE(UntilAim());
    EXPECT_TRUE(SlotUsable(1)) << "the iron wall is offered again at the next turn";
}

TEST_F(HudOffersTest, AThunderboltNeedsABrickWithHitPointsToStrike) {
    // Steel and an extra-ball item only: no column has hit points a thunderbolt could take.
    StartStage(BoardMapOf({{"BLK005", 5, 10, 9}, {"BLK016", 2, 9, 1}}));
    ASSERT_TRUE(gm().TheWorld().IsAllZeroHighestBrickVertHP());
    // Makes sure the stage is still open, so the shut slots below are explained by the bricks and
    // not by a finished play.
    ASSERT_EQ(screens().LastResult(), PlayScreens::Result::None);
    EXPECT_FALSE(SlotUsable(ItemSlots::ThunderBolt));
    EXPECT_FALSE(SlotUsable(ItemSlots::HalveHP));
    EXPECT_FALSE(SlotUsable(ItemSlots::RandomLaser));
    // The iron wall needs no brick with hit points, which is why it alone of the four stays on
    // offer.
    EXPECT_TRUE(SlotUsable(ItemSlots::IronBlock));
}

TEST_F(HudOffersTest, TheFirstChanceLendsFiftyBallsForTheFirstVolleyAfterARewardedAd) {
    int shown = 0;
    ports_->IsRewardedShowable = [] { return true; };
    // Plays the whole ad at once by reporting the click and then the success. The third callback
    // is left unnamed and is not called.
    ports_->ShowRewarded = [&shown](std::function<void()> click, std::function<void()> success, std::function<void()>) {
        ++shown;
        if (click) click();
        if (success) success();
    };
    std::vector<std::string> etc;
    ports_->LogServiceEtc = [&etc](const std::string& v) { etc.push_back(v); };
    StartStage(FarBricks());
    EXPECT_TRUE(hudField("FirstChanceBtn")->activeSelf());
    EXPECT_FALSE(Slot(0, "UseBtn")->activeSelf()) << "the offer takes the item row's place";
    const std::int32_t balls = gm().BallCount();
    Press("GameCanvas/UIGameMainPanel", "FirstChanceBtn");
    EXPECT_EQ(etc, std::vector<std::string>{"first_chance"});
    Step();
    EXPECT_FALSE(hudField("FirstChanceBtn")->activeSelf());
    EXPECT_TRUE(Slot(0, "UseBtn")->activeSelf());
    EXPECT_TRUE(user().LastPlayRecordInfo().UseFirstChance);
    // The offer disappears within a frame, but the balls take longer; by now all 50 must be there
    // and the input free again.
    StepSeconds(2.0f);
    EXPECT_EQ(gm().BallCount(), balls + 50);
    EXPECT_EQ(blocks_, 0);
    // Calls the handler although the button is hidden, so the once-a-play rule is tested in the
    // handler itself.
    hud().OnClickFirstChanceBtn();
    EXPECT_EQ(shown, 1) << "once a play";
    ShootUp();
    ASSERT_TRUE(UntilAim());
    EXPECT_EQ(gm().BallCount(), balls) << "the balls serve one volley";
}

TEST_F(HudOffersTest, TheItemStageShowsItsSlotsAndItsHelpEvenWithAnAdReady) {
    ports_->IsRewardedShowable = [] { return true; };
    // Starts the help stage directly, since StartStage would play stage 1. The assertion that
    // follows guards against testing the wrong stage.
    Start(FarBricks(), UIGameMainPanel::kItemHelpStage);
    ASSERT_EQ(gm().TheWorld().TheStageData().DataIndex, UIGameMainPanel::kItemHelpStage);
    for (int slot = 0; slot < ItemSlots::kCount; ++slot) EXPECT_TRUE(Slot(slot, "UseBtn")->activeSelf()) << slot;
    EXPECT_FALSE(hudField("FirstChanceBtn")->activeSelf());
    EXPECT_TRUE(Panel<UIGameItemHelpPanel>("UIGameItemHelpTutoPanel")->gameObject().activeSelf());
}

TEST_F(HudOffersTest, TheGiftBoxDriftsAcrossAndAResetStopsIt) {
    StartStage(FarBricks());
    EXPECT_FALSE(hud().IsWarningGiftBoxRunning());
    hud().ShowWarningGiftBox();
    Step();
    EXPECT_TRUE(hud().IsWarningGiftBoxRunning());
    EXPECT_TRUE(screens().IsWarningGiftBoxRunning());
    engine::GameObject* box = hudField("WarningGiftBoxBtn");
    EXPECT_TRUE(box->activeSelf());
    const float x0 = box->getComponent<engine::RectTransform>()->referenceRect().center().x;
    StepSeconds(1.0f);
    EXPECT_GT(box->getComponent<engine::RectTransform>()->referenceRect().center().x, x0);
    // Resets in mid-flight, so the box has to be hidden, stopped and put back to its resting scale
    // of 1.5 by the reset alone.
    hud().ResetShowWarningGiftBox();
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(hud().IsWarningGiftBoxRunning());
    EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.5f);
}

TEST_F(HudOffersTest, TheItemHelpTurnsFourPagesAndClosesOnTheFourthPress) {
    StartStage(FarBricks());
    hud().OpenItemHelp();
    auto* help = Panel<UIGameItemHelpPanel>("UIGameItemHelpTutoPanel");
    ASSERT_NE(help, nullptr);
    for (int press = 1; press <= 4; ++press) {
        EXPECT_TRUE(help->gameObject().activeSelf()) << press;
        Press("OverlayCanvas/PopupRoot/UIGameItemHelpTutoPanel", "CloseBtn");
        // The page with index 0 is open from the start, so press 1 brings up index 1 and press 3
        // the last, index 3. Press 4 has no page left and closes the panel.
        if (press < 4) {
            EXPECT_TRUE(ScreenFieldsOf("OverlayCanvas/PopupRoot/UIGameItemHelpTutoPanel",
                                       ScreenFields::Indexed("ContentRoots", press))->activeSelf());
        }
    }
    EXPECT_FALSE(help->gameObject().activeSelf());
}

TEST_F(HudOffersTest, TheIntroHelpPassesItsPressAndReleaseToTheDragAndTheSliderClosesIt) {
    StartStage(FarBricks());
    hud().OpenIntroHelp();
    auto* intro = engine_->find("OverlayCanvas/UIGameIntroHelpTutoPanel")->getComponent<UIGameIntroHelpPanel>();
    ASSERT_NE(intro, nullptr);
    BallDragController* drag = board_->DragController();
    ASSERT_NE(drag->IntroHelpLineRenderer.get(), nullptr);
    EXPECT_TRUE(drag->IntroHelpLineRenderer.get()->gameObject().activeSelf());
    StepSeconds(0.6f);  // past the opening's input block
    // An ordinary drag on the board, leaning left, is enough: the panel must hand both press and
    // release on to the drag controller.
    Shoot({-1.0f, 3.0f, 0.0f});
    Step();
    EXPECT_TRUE(Volley()) << "the tutorial shot is a real shot";
    EXPECT_FALSE(intro->gameObject().activeSelf());
    EXPECT_FALSE(drag->IntroHelpLineRenderer.get()->gameObject().activeSelf());
    ASSERT_TRUE(UntilAim());

    // Opened a second time to test the other way out, through the slider.
    hud().OpenIntroHelp();
    ASSERT_TRUE(drag->IntroHelpLineRenderer.get()->gameObject().activeSelf());
    // No frame is stepped after this call, so the panel and the guide line have to be closed by
    // the press handler itself.
    Catcher().OnPointerDown(engine::PointerEventData{});
    EXPECT_FALSE(intro->gameObject().activeSelf()) << "the slider press closes the tutorial";
    EXPECT_FALSE(drag->IntroHelpLineRenderer.get()->gameObject().activeSelf());
}

}  // namespace
}  // namespace Trelix6
