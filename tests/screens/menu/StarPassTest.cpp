/*
 * Checks the star pass pop-up: which tiers a star total reaches, what a claim pays, records and
 * logs, how far the character and the list climb, and the idle pointing animation. A test opens
 * the pop-up with a star total, presses a tier's button or calls the claim handler, then reads the
 * player record, the logged events and the tier's state objects. Tiers count from 0 in the code
 * and in the record, but from 1 in the logged events. A tier has two rows, free and VIP, claimed
 * separately and kept in separate lists.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "screens/menu/RewardTracksFixture.h"

namespace Trelix6 {
namespace {

class StarPassTest : public RewardTracksFixture {};

// One star short of the first tier: all six tiers are shown but closed, and both the character and
// the list stay at the bottom.
TEST_F(StarPassTest, TwentyNineStarsReachNoTier) {
    OpenStarPass(29);
    ASSERT_EQ(starPass_->TierCount(), 6);
    EXPECT_EQ(TextAt("OverlayCanvas/UIStarPassPopupPanel/Window/Currencies/StarChip/MyStarQuantity"), "29");
    for (int t = 0; t < 6; ++t) {
        ASSERT_NE(Tier(t), nullptr) << "tier " << t;
        EXPECT_EQ(State(Tier(t)), "Unavailable") << "tier " << t;
        EXPECT_FALSE(TierButton(t, false)->interactable()) << "tier " << t;
        EXPECT_FALSE(TierButton(t, true)->interactable()) << "tier " << t;
    }
    EXPECT_EQ(starPass_->CharDirectorState(), 0);
    EXPECT_FLOAT_EQ(starPass_->CharOffsetY(), 0.0f);
    EXPECT_FLOAT_EQ(starPass_->TheScroller.get()->scrollRect()->verticalNormalizedPosition(), 0.0f);
}

// Tier 3 asks for 120 stars, so 95 leaves it closed while tiers 0 to 2 are open in both rows.
TEST_F(StarPassTest, NinetyFiveStarsReachThreeTiersAndTheFourthNeedsOneHundredTwenty) {
    OpenStarPass(95);
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(State(Tier(t)), "AvailableDirect") << "tier " << t;
        EXPECT_TRUE(TierButton(t, false)->interactable()) << "tier " << t;
        EXPECT_TRUE(TierButton(t, true)->interactable()) << "tier " << t;
    }
    EXPECT_EQ(State(Tier(3)), "Unavailable");
    EXPECT_EQ(TextAt(Tier(3)->path() + "/StarBG/StarIconQuantity"), "120");
    EXPECT_FALSE(TierButton(3, false)->interactable());
    // The character climbs 120 units for a reached tier, so three tiers put it at 360.
    EXPECT_FLOAT_EQ(starPass_->CharOffsetY(), 3 * 120.0f);
    EXPECT_EQ(starPass_->CharDirectorState(), 0);
    // Rewards as the table gives them: tier 2 pays 200 gold in the first row, two of ITM002 in the second.
    EXPECT_EQ(TextAt(Tier(2)->path() + "/FreeBG/FreeQuantity"), "200");
    EXPECT_EQ(TextAt(Tier(2)->path() + "/VIPBG/VIPQuantity"), "2");
}

TEST_F(StarPassTest, ClaimingTierTwosFirstRowLogsNormal3AndLeavesTheSecondRowOpen) {
    OpenStarPass(95);
    const std::int64_t gold = Gold();
    ASSERT_TRUE(TierButton(2, false)->press());
    // The event names the tier from 1, so index 2 is logged as normal_3, while the record below
    // keeps the index 2 itself.
    EXPECT_EQ(EventCount("Service_StarPass:Value=normal_3"), 1);
    EXPECT_EQ(*User().ThePackedUserData()->ThePackedUserPersonalData->StarPassFreeObtains,
              (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Gold(), gold + 200);
    EXPECT_TRUE(User().IsDirtyUserData());
    EXPECT_EQ(queue_.size(), 1u) << "one fly-in to the pop-up's gold";
    EXPECT_EQ(TextAt("OverlayCanvas/UIStarPassPopupPanel/Window/Currencies/GoldChip/MyGoldQuantity"),
              std::to_string(gold + 200));
    // The tier's own look is read after two frames, whereas the gold, the record and the chip's
    // text are already right at the press.
    Frames(2);
    EXPECT_EQ(State(Tier(2)->find("FreeBG")), "Obtain");
    EXPECT_FALSE(TierButton(2, false)->interactable());
    EXPECT_TRUE(TierButton(2, true)->interactable());
    EXPECT_EQ(State(Tier(2)->find("VIPBG")), "Normal");
}

// ClaimTier is called directly here because a disabled button would stop the press before the
// handler's own checks ran.
TEST_F(StarPassTest, TheHandlerIgnoresTiersNotReachedOrClaimedAlready) {
    OpenStarPass(95);
    ASSERT_TRUE(TierButton(1, true)->press());
    const std::int64_t gold = Gold(), item = ItemCount("ITM001");
    // Forgets the event of the valid claim above, so that an entry found later could come only
    // from the refused ones.
    events_.clear();
    starPass_->ClaimTier(1, true);   // claimed already
    starPass_->ClaimTier(3, false);  // 120 stars needed
    starPass_->ClaimTier(-1, false);
    starPass_->ClaimTier(6, true);  // no such tier
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Gold(), gold);
    EXPECT_EQ(ItemCount("ITM001"), item);
    EXPECT_EQ(*User().ThePackedUserData()->ThePackedUserPersonalData->StarPassVIPObtains,
              (std::vector<std::int32_t>{1}));
    EXPECT_TRUE(User().ThePackedUserData()->ThePackedUserPersonalData->StarPassFreeObtains->empty());
}

// The offset is reached * 120, held to the content's height: 15 tiers give 1800. The scroll value
// is (offset - view) / (content - view), held between 0 and 1: 8 tiers in a view of 600 over 1800
// give (960 - 600) / 1200 = 0.3. Content no taller than the view gives 0, which also covers the
// case where the divisor would be 0.
TEST_F(StarPassTest, ClimbTargets) {
    struct Case {
        int reached;
        float view, content, normal, offset;
    };
    const Case cases[] = {
        {0, 600, 1800, 0, 0},                              // nothing reached: the list stays at the bottom
        {3, 800, 720, 0, 360},                             // everything fits: nothing to scroll
        {3, 720, 720, 0, 360},     {1, 680, 720, 0, 120},  // a low tier keeps the bottom in view
        {5, 600, 1800, 0, 600},                            // the view's top at the highest tier reached ...
        {8, 600, 1800, 0.3f, 960}, {12, 600, 1800, 0.7f, 1440},
        {15, 600, 1800, 1, 1800},  // ... but never past the content's top
        {6, 680, 720, 1, 720},
    };
    for (const Case& c : cases) {
        const auto target = UIStarPassPopupPanel::ClimbTargetFor(c.reached, c.view, c.content);
        EXPECT_NEAR(target.Normal, c.normal, 1e-5f)
            << c.reached << " tiers, view " << c.view << ", content " << c.content;
        EXPECT_FLOAT_EQ(target.CharOffset, c.offset);
    }
}

TEST_F(StarPassTest, ATierWithoutASecondRowRewardOffersNoSecondClaim) {
    auto& indices = *(*DataManager::Instance().RawUnifiedRewardDataCollection()->DataIndicesDict->find(
        UnifiedRewardCategory::StarPassSub));
    // A copy, because indices refers to the shared table that is shortened next; the copy is put
    // back at the end.
    const auto kept = indices;
    indices.pop_back();  // tier 5 loses its bonus reward
    OpenStarPass(200);
    ASSERT_NE(Tier(5), nullptr);
    EXPECT_FALSE(Tier(5)->find("VIPBG")->activeSelf());
    EXPECT_TRUE(Tier(5)->find("FreeBG")->activeSelf());
    EXPECT_TRUE(Tier(4)->find("VIPBG")->activeSelf());
    events_.clear();
    // The hidden row has no button to press, so the handler itself is asked and must neither log
    // nor record a claim.
    starPass_->ClaimTier(5, true);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(User().ThePackedUserData()->ThePackedUserPersonalData->StarPassVIPObtains->empty());
    indices = kept;
}

// The item's entry is erased before the claim, so the pay-out has to create one. ItemCount gives
// -1 for a missing entry, which tells it apart from an entry holding 0.
TEST_F(StarPassTest, AnItemTheRecordLacksGetsItsEntryFirst) {
    auto* items = User().GetInventoryList(UnifiedInventoryItemType::GameItem);
    ASSERT_NE(items, nullptr);
    std::erase_if(*items, [](const auto& item) { return item && item->ID == "ITM002"; });
    ASSERT_EQ(ItemCount("ITM002"), -1);
    OpenStarPass(95);
    ASSERT_TRUE(TierButton(2, true)->press());
    EXPECT_EQ(ItemCount("ITM002"), 2);
    EXPECT_EQ(EventCount("Service_StarPass:Value=vip_3"), 1);
    ASSERT_EQ(queue_.size(), 1u);
}

// 35 stars reach tier 0 alone, and both of its rows are claimed, so at the check nothing is left
// to point at.
TEST_F(StarPassTest, IdlePointingQueuesOnlyTheIdleWhenEverythingIsClaimed) {
    OpenStarPass(35);
    ASSERT_TRUE(TierButton(0, false)->press());
    ASSERT_TRUE(TierButton(0, true)->press());
    Seconds(8.0f);  // past the 7 s check
    auto* skel = starPass_->TheSkeletonGraphic.get();
    EXPECT_EQ(skel->currentName(), std::string(UIStarPassPopupPanel::kLadderIdle));
}

TEST_F(StarPassTest, IdlePointingAimsAtTheWaitingTier) {
    OpenStarPass(35);
    auto* skel = starPass_->TheSkeletonGraphic.get();
    // Steps until the track name begins with the pointing prefix. The limit of 700 frames turns an
    // animation that never comes into a failed check below instead of an endless loop.
    for (int i = 0; i < 10 * 70 && skel->currentName().rfind("Ladder/up_point", 0) != 0; ++i) Frames(1);
    EXPECT_GT(engine::Time::time(), 7.0f);
    const std::string name = skel->currentName();
    // Either side is accepted, since the test does not fix which one is chosen.
    EXPECT_TRUE(name == "Ladder/up_point_L_01" || name == "Ladder/up_point_R_01") << name;
    EXPECT_EQ(skel->queued(), 3u) << "twice more, then the idle";
}

TEST_F(StarPassTest, CloseHidesThePopUp) {
    OpenStarPass(95);
    EXPECT_TRUE(starPass_->Close());
    EXPECT_FALSE(starPass_->gameObject().activeSelf());
}

}  // namespace
}  // namespace Trelix6
