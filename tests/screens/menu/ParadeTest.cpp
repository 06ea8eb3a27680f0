/*
 * Checks the parade reward track: ten daily steps, numbered 0 to 9, claimed in order and started
 * again on a new day. ParadeRewardDay is the state everything turns on; it is both the number of
 * steps claimed and the index of the next one. The tests set it through OpenParade or directly,
 * claim by button or by calling the panel, and then look at the player record, the queued fly-ins,
 * the logged events and the slots. Others follow the character along its spline and the countdown
 * to midnight. Waits are counted in fixed frames, so the timing checks give the same result on
 * each run.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/CalendarTime.h"
#include "engine/base/WallClock.h"
#include "engine/ui/SplinePath.h"
#include "screens/menu/RewardTracksFixture.h"

namespace Trelix6 {
namespace {

class ParadeTest : public RewardTracksFixture {
protected:
    // Null when the slot or its button is missing, so a test can tell that from a button that is
    // merely disabled.
    engine::Button* GetBtn(int i) {
        engine::GameObject* go = Slot(i) ? Slot(i)->find("Marker/GetBtn") : nullptr;
        return go ? go->getComponent<engine::Button>() : nullptr;
    }
};

// The stored stamp is one day before today's midnight, so the check sets the day from 3 back to 0
// and moves the stamp to today. In the second half the stamp already matches, so day 10 stays, and
// with all ten steps claimed the menu button hides.
TEST_F(ParadeTest, ANewDayStartsTheTrackAgainAtTheMainEntry) {
    const std::int64_t today = engine::WallClock::todayMidnightTicks();
    Service().ParadeRewardDayResetTimeStamp = today - engine::WallClock::kTicksPerDay;
    Service().ParadeRewardDay = 3;
    menu_->CheckParadeReward();
    EXPECT_EQ(Service().ParadeRewardDay, 0);
    EXPECT_EQ(Service().ParadeRewardDayResetTimeStamp, today);
    EXPECT_TRUE(User().IsDirtyUserData());
    EXPECT_TRUE(menu_->ParadeRewardBtn.get()->gameObject().activeSelf());
    // The same day again changes nothing.
    Service().ParadeRewardDay = 10;
    menu_->CheckParadeReward();
    EXPECT_EQ(Service().ParadeRewardDay, 10);
    EXPECT_FALSE(menu_->ParadeRewardBtn.get()->gameObject().activeSelf());
}

// The claim should pay the whole table of the row, one fly-in per entry, and move the day on by
// one.
TEST_F(ParadeTest, AFreeStepOfGoldAndAnItemGivesBothWithTwoFlyIns) {
    UnifiedRewardData& step = RewardRow(UnifiedRewardCategory::Parade, 0);
    // RewardRow hands out a reference to the row the panel reads, so the old table is kept here
    // and put back at the end for later tests.
    const auto kept = step.CustomDataHashtable;
    // Each inner pair starts with a string, so the list becomes a JSON object, not an array.
    step.CustomDataHashtable = std::make_shared<nlohmann::json>(nlohmann::json{{"gold", 100}, {"ITM002", 1}});
    ASSERT_EQ(step.ObtainMethod, ShopType::Free);
    OpenParade(0);
    Seconds(2.0f);
    const std::int64_t gold = Gold(), item = ItemCount("ITM002");
    ASSERT_TRUE(GetBtn(0)->press());
    EXPECT_EQ(Gold(), gold + 100);
    EXPECT_EQ(ItemCount("ITM002"), item + 1);
    // No frame has run since the press, so the menu has not yet taken either record from the
    // queue.
    EXPECT_EQ(queue_.size(), 2u);
    EXPECT_EQ(Service().ParadeRewardDay, 1);
    EXPECT_EQ(EventCount("Service_GetParade:Value=0"), 1);
    EXPECT_EQ(EventCount("Service_GetParade:Number=0"), 1);
    // The "free_parade" line belongs to ad claims; a free step must not log it.
    EXPECT_EQ(EventCount("Service_Etc:Value=free_parade"), 0);
    EXPECT_TRUE(User().IsDirtyUserData());
    EXPECT_EQ(TextAt(parade_->gameObject().path() + "/Window/Info/GoldChip/GoldQuantity"), std::to_string(gold + 100));
    step.CustomDataHashtable = kept;
}

// OnClickItemGetBtn is called directly, past the buttons, so it is the panel's own check that
// refuses. With day 2, slot 0 is already claimed, 3 is still ahead and -1 is no slot.
TEST_F(ParadeTest, AClaimAtAnotherSlotOrPastTheLastStepIsIgnored) {
    OpenParade(2);
    Seconds(2.0f);
    const std::int64_t gold = Gold();
    parade_->OnClickItemGetBtn(0);
    parade_->OnClickItemGetBtn(3);
    parade_->OnClickItemGetBtn(-1);
    EXPECT_EQ(Service().ParadeRewardDay, 2);
    EXPECT_EQ(Gold(), gold);
    EXPECT_TRUE(events_.empty());
    // Here the index equals the day, so comparing the two is not enough: the claim must also be
    // refused because there is no step 10.
    Service().ParadeRewardDay = 10;
    parade_->OnClickItemGetBtn(10);
    EXPECT_EQ(Service().ParadeRewardDay, 10);
    EXPECT_TRUE(events_.empty());
}

// Day 2 splits the track in three: slots 0 and 1 are obtained, slot 2 is current with a button
// that works, and 3 to 9 are locked. Slot and marker carry separate states, which is why both are
// read.
TEST_F(ParadeTest, SlotLooksFollowTheDay) {
    OpenParade(2);
    Seconds(0.3f);
    EXPECT_EQ(State(Slot(0)->find("Marker")), "Obtain");
    EXPECT_EQ(State(Slot(1)->find("Marker")), "Obtain");
    EXPECT_EQ(State(Slot(2)), "Current");
    EXPECT_EQ(State(Slot(2)->find("Marker")), "Normal");
    for (int i = 3; i < 10; ++i) {
        EXPECT_EQ(State(Slot(i)->find("Marker")), "Lock") << i;
        EXPECT_EQ(State(Slot(i)), "Idle") << i;
        EXPECT_FALSE(GetBtn(i)->interactable()) << i;
    }
    EXPECT_FALSE(GetBtn(0)->interactable());
    EXPECT_TRUE(GetBtn(2)->interactable());
}

TEST_F(ParadeTest, AnAdStepWaitsForAnAdAndLogsTheAdClaim) {
    ASSERT_EQ(RewardRow(UnifiedRewardCategory::Parade, 1).ObtainMethod, ShopType::Ad);
    adReady_ = false;
    OpenParade(1);
    Seconds(2.0f);
    EXPECT_FALSE(GetBtn(1)->interactable());
    parade_->OnClickItemGetBtn(1);  // no ad: nothing changes
    EXPECT_EQ(Service().ParadeRewardDay, 1);
    EXPECT_TRUE(events_.empty());
    adReady_ = true;
    // The panel looks at the ad again while it runs, so one frame is enough to wake the button.
    Frames(1);
    ASSERT_TRUE(GetBtn(1)->interactable());
    const std::int64_t item = ItemCount("ITM001");
    // The fixture's ad succeeds inside the press, so item, day and events can be checked at once.
    ASSERT_TRUE(GetBtn(1)->press());
    EXPECT_EQ(ItemCount("ITM001"), item + 1);
    EXPECT_EQ(Service().ParadeRewardDay, 2);
    EXPECT_EQ(EventCount("Service_GetParade:Value=1"), 1);
    EXPECT_EQ(EventCount("Service_Etc:Value=free_parade"), 1);
    EXPECT_EQ(EventCount("Service_GetParade:Number=1"), 1);
}

// With the entry erased from the inventory, a claim that only raised an existing count would give
// nothing. The count must come out as 1.
TEST_F(ParadeTest, AnItemTheRecordLacksGetsItsEntryFirst) {
    auto* items = User().GetInventoryList(UnifiedInventoryItemType::GameItem);
    ASSERT_NE(items, nullptr);
    std::erase_if(*items, [](const auto& item) { return item && item->ID == "ITM001"; });
    OpenParade(1);  // step 1 gives one ITM001 after an ad
    Seconds(2.0f);
    ASSERT_TRUE(GetBtn(1)->press());
    EXPECT_EQ(ItemCount("ITM001"), 1);
    EXPECT_EQ(queue_.size(), 1u);
}

// Step 9 is the last, so claiming it makes the day 10. The open menu has to hide its button as
// part of the claim, without another call to UpdateParadeReward.
TEST_F(ParadeTest, TheLastClaimHidesTheMenusParadeButton) {
    menu_->Open();
    menu_->UpdateParadeReward();
    OpenParade(9);
    Seconds(2.0f);
    EXPECT_TRUE(menu_->ParadeRewardBtn.get()->gameObject().activeSelf());
    ASSERT_TRUE(GetBtn(9)->press());  // an ad step; the ad is ready
    EXPECT_EQ(Service().ParadeRewardDay, 10);
    EXPECT_FALSE(menu_->ParadeRewardBtn.get()->gameObject().activeSelf());
    // With every step claimed the character stands on the last spot.
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(parade_->CharacterT(), parade_->SplineNormT.back());
}

// SplineNormT holds eleven spots for ten steps. With day 2 the character starts on spot 2 and
// walks to spot 3, and after the tenth claim it stands on spot 10.
TEST_F(ParadeTest, TheCharacterWalksToTheNextSpotAtSixUnitsASecond) {
    OpenParade(2);
    ASSERT_EQ(parade_->SplineNormT.size(), 11u);
    EXPECT_FLOAT_EQ(parade_->CharacterT(), parade_->SplineNormT[2]);
    // Comes to 32 frames, about 0.457 s, still inside the wait. The 0.1 s below takes it past the
    // half second.
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(parade_->CharacterT(), parade_->SplineNormT[2]) << "it waits half a second first";
    Seconds(0.1f);
    ASSERT_TRUE(parade_->IsWalking());
    const engine::BezierSpline& path = parade_->TheSpline.get()->spline();
    const float before = path.distanceAt(parade_->CharacterT());
    Frames(7);
    const float walked = path.distanceAt(parade_->CharacterT()) - before;
    // Seven frames are a tenth of a second, so at 600 path units a second the character covers
    // about 60. Distances are compared, not the spline parameter, because equal steps of the
    // parameter need not be equal lengths.
    EXPECT_NEAR(walked, 7 * kDt * 600.0f, 1.0f);
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(parade_->CharacterT(), parade_->SplineNormT[3]);
    EXPECT_LT(parade_->TheSkeletonGraphic.get()->scaleX, 0.0f) << "mirrored on arrival";
    EXPECT_EQ(parade_->TheSkeletonGraphic.get()->currentName(), "idle_01");
    EXPECT_FALSE(parade_->IsWalking());
}

TEST_F(ParadeTest, ScrollPositionsAndTheCountdown) {
    EXPECT_FLOAT_EQ(UIParadeRewardPanel::ScrollPositionFor(0.1f), 1.0f);
    EXPECT_NEAR(UIParadeRewardPanel::ScrollPositionFor(0.9f), 0.03f, 1e-5f);
    EXPECT_FLOAT_EQ(UIParadeRewardPanel::ScrollPositionFor(1.0f), 0.0f);
    EXPECT_EQ(UIParadeRewardPanel::FormatTimeLeft(30), "00:00:30");
    // 86399 is one second short of a day: 23 * 3600 + 59 * 60 + 59.
    EXPECT_EQ(UIParadeRewardPanel::FormatTimeLeft(86399), "23:59:59");
    // Resets the clock from a destructor, so it also happens when an assertion below returns
    // early. Otherwise later tests would run with the fixed time.
    struct ClockBack {
        ~ClockBack() { engine::WallClock::reset(); }
    } back;
    const auto at = engine::CalendarTime::parse("2024-03-05T23:59:30");
    ASSERT_TRUE(at.has_value());
    // Fixed at half a minute before midnight, so the panel must show exactly 30 seconds left.
    engine::WallClock::useFixed(at->toTicks(), false);
    OpenParade(0);
    EXPECT_EQ(TextAt(parade_->gameObject().path() + "/Window/Info/TimeChip/TimeLeftText"), "00:00:30");
}

}  // namespace
}  // namespace Trelix6
