/*
 * Checks the list of rescue levels in two layers. RescueListRows::Layout is tested alone, as a
 * table from a ladder to the rows it should give; then the real popup is opened on a scene and its
 * buttons are pressed. Both turn on the same two values: the index of the current level, which is
 * also the number cleared, and the filters, where 1 means unlocked and 0 means an ad comes first.
 * In the scene tests events_ records in order what the list set off, so an ad and a level start
 * can be told apart.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/base/WallClock.h"
#include "screens/menu/ShopFixture.h"
#include "screens/menu/rescue/RescueListRows.h"

namespace Trelix6 {
namespace {

using Kind = RescueListRows::Kind;

// The rows as the list lays them out for a ladder: kind, pressable, the row's triggers
// and the button decoration's.
TEST(RescueListRowsTest, RowsFollowTheLadder) {
    // The ladder's values are, in order, the current level's index, the filters, the number of
    // levels and whether an ad is ready. With {3, {1, 1, 1, 0, 0}, 5, false}, rows 0 to 2 are
    // cleared and row 3 is current; its filter is 0 and no ad is ready, so no row can be pressed.
    struct Case {
        const char* what;
        RescueListRows::Ladder ladder;
        std::vector<Kind> kinds;
        std::vector<bool> pressable;
        std::vector<std::string> currentTriggers;
    };
    const std::vector<Case> cases = {
        {"a new day",
         {0, {1, 1, 1, 0, 0}, 5, false},
         {Kind::Current, Kind::Ahead, Kind::Ahead, Kind::Ahead, Kind::Ahead},
         {true, false, false, false, false},
         {"Will", "HideADMark"}},
        {"level 4 behind an ad, none ready",
         {3, {1, 1, 1, 0, 0}, 5, false},
         {Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Current, Kind::Ahead},
         {false, false, false, false, false},
         {"Will", "ShowADMark"}},
        {"level 4 behind an ad, one ready",
         {3, {1, 1, 1, 0, 0}, 5, true},
         {Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Current, Kind::Ahead},
         {false, false, false, true, false},
         {"Will", "ShowADMark"}},
        {"level 4 unlocked earlier",
         {3, {1, 1, 1, 1, 0}, 5, false},
         {Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Current, Kind::Ahead},
         {false, false, false, true, false},
         {"Will", "HideADMark"}},
        {"all five cleared",
         {5, {1, 1, 1, 1, 1}, 5, true},
         {Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Cleared},
         {false, false, false, false, false},
         {}},
        {"a ladder of three levels",
         {1, {1, 1, 1}, 3, true},
         {Kind::Cleared, Kind::Current, Kind::Ahead, Kind::Hidden, Kind::Hidden},
         {false, true, false, false, false},
         {"Will", "HideADMark"}},
        {"filters shorter than the ladder",
         {4, {1, 1}, 5, false},
         {Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Cleared, Kind::Current},
         {false, false, false, false, false},
         {"Will", "ShowADMark"}},
    };
    for (const Case& c : cases) {
        // The scene has five rows whatever the ladder holds, so a ladder of three levels leaves
        // rows 3 and 4 hidden.
        const auto rows = RescueListRows::Layout(c.ladder, 5);
        ASSERT_EQ(rows.size(), 5u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].kind, c.kinds[i]) << c.what << ", row " << i;
            EXPECT_EQ(rows[i].interactable, c.pressable[i]) << c.what << ", row " << i;
            EXPECT_EQ(rows[i].shown, c.kinds[i] != Kind::Hidden) << c.what << ", row " << i;
            if (rows[i].kind == Kind::Current) {
                EXPECT_EQ(rows[i].listTriggers, c.currentTriggers) << c.what;
            } else if (rows[i].kind == Kind::Ahead) {
                // Rows ahead show the ad mark whatever their filter says: on a new day row 1 has
                // filter 1 and is marked all the same.
                EXPECT_EQ(rows[i].listTriggers, std::vector<std::string>{"ShowADMark"}) << c.what;
            } else if (rows[i].kind == Kind::Cleared) {
                EXPECT_EQ(rows[i].decoTrigger, "Obtain") << c.what;
            }
        }
    }
    // An index outside the filters, on either side, reads as 0, which is locked.
    EXPECT_EQ(RescueListRows::FilterOf({1, 0}, 7), 0);
    EXPECT_EQ(RescueListRows::FilterOf({1, 0}, -1), 0);
}

// The clock is used only to pick a day, so the result does not depend on when the test runs.
// 23:59:30 is 86370 seconds into the day and leaves 30 of 86400; midnight itself counts as a full
// day left, "24:00:00", not zero.
TEST(RescueListRowsTest, TheCountdownReadsTwoDigitsToMidnight) {
    using engine::WallClock;
    const std::int64_t midnight = WallClock::midnightOf(WallClock::nowTicks());
    const std::int64_t ticks = midnight + (23 * 3600 + 59 * 60 + 30) * WallClock::kTicksPerSecond;
    EXPECT_EQ(UIRescuePopupPanel::TimeLeftText(ticks), "00:00:30");
    EXPECT_EQ(UIRescuePopupPanel::TimeLeftText(engine::WallClock::midnightOf(ticks)), "24:00:00");
}

class RescueListTest : public ShopFixture {
protected:
    // Writes the ladder into the player's record. The tests call it before OpenList, so the list
    // opens on these values. The filters may be shorter than the number of levels.
    void Ladder(std::int32_t current, std::vector<std::int32_t> filters) {
        Personal().LastOpenRescueLevelIndex = current;
        Personal().RescueLevelFilters = std::move(filters);
    }
    // Row 3, for example, is the node named "TheItemAssets[3]" under the card.
    std::string Row(int i) { return "PopupRoot/UIRescuePopupPanel/Card/TheItemAssets[" + std::to_string(i) + "]"; }
    engine::Button* GetBtn(int i) { return Find(Row(i) + "/GetBtn")->getComponent<engine::Button>(); }
};

TEST_F(RescueListTest, ANewDayOpensLevelOneAndShowsTheOthersWaiting) {
    Ladder(0, {1, 1, 1, 0, 0});
    OpenList();
    EXPECT_TRUE(GetBtn(0)->interactable());
    EXPECT_TRUE(Active(Row(0) + "/WillFrame"));
    EXPECT_FALSE(Active(Row(0) + "/ADMark"));
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(GetBtn(i)->interactable()) << i;
        EXPECT_TRUE(Active(Row(i) + "/ADMark")) << i;
        EXPECT_TRUE(Active(Row(i) + "/Lock")) << i;
    }
    EXPECT_EQ(TextAt(Row(2) + "/StageText"), "Stage 3");
    // The time here comes from the running clock, so just the length of "hh:mm:ss" is checked.
    EXPECT_EQ(TextAt("PopupRoot/UIRescuePopupPanel/Card/TimeLeft/TimeLeftText").size(), 8u);

    GetBtn(0)->press();
    EXPECT_EQ(events_, (std::vector<std::string>{"PlayRescue"}));
    EXPECT_FALSE(listObject_->activeSelf()) << "the list closes itself";
}

// Unlocking and starting are two presses. The first shows the ad and sets filter 3 to 1 without
// starting the level; the second starts it, even though no ad is ready by then.
TEST_F(RescueListTest, AnAdLockedLevelWakesWhenAnAdIsReadyAndIsUnlockedForGood) {
    Ladder(3, {1, 1, 1, 0, 0});
    OpenList();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Active(Row(i) + "/Cleared")) << i;
    EXPECT_FALSE(GetBtn(3)->interactable());
    EXPECT_TRUE(Active(Row(3) + "/ADMark"));
    adReady_ = true;
    Frames(1);
    EXPECT_TRUE(GetBtn(3)->interactable()) << "within a frame of the ad becoming ready";

    GetBtn(3)->press();
    EXPECT_EQ(events_, (std::vector<std::string>{"Ad"}));
    EXPECT_EQ(*Personal().RescueLevelFilters, (std::vector<std::int32_t>{1, 1, 1, 1, 0}));
    Frames(2);
    EXPECT_FALSE(Active(Row(3) + "/ADMark"));
    adReady_ = false;
    Frames(1);
    EXPECT_TRUE(GetBtn(3)->interactable()) << "an unlocked level needs no ad";
    GetBtn(3)->press();
    EXPECT_EQ(events_, (std::vector<std::string>{"Ad", "PlayRescue"}));
}

// A press on a row that is not today's level (a stale event, a row the scene left
// pressable) starts nothing and shows no ad.
TEST_F(RescueListTest, APressOffTheCurrentLevelIsIgnored) {
    Ladder(1, {1, 1, 1, 0, 0});
    UIRescuePopupPanel& list = OpenList();
    // An ad is ready, so a lack of ads cannot be what stops these presses.
    adReady_ = true;
    // Row 0 is cleared, 2 and 4 are ahead, 7 and -1 are outside the list.
    for (int row : {0, 2, 4, 7, -1}) list.OnClickItemGetBtn(row);
    // The message after << is evaluated just when the check fails, and then events_ has a front.
    EXPECT_TRUE(events_.empty()) << events_.front();
    EXPECT_TRUE(list.IsShown());
    list.OnClickItemGetBtn(1);
    EXPECT_EQ(events_, (std::vector<std::string>{"PlayRescue"}));
}

// Cuts the level table to four, so row 4 has no level, while the filters hold a single entry.
TEST_F(RescueListTest, RowsBeyondTheLaddersLevelsAreHiddenAndShortFiltersReadAsLocked) {
    auto& levels = *DataManager::Instance().RawStageRescueDataCollection()->DataIndicesByLevelInt;
    // levels is a reference into the shared data tables, so the full list is kept and put back at
    // the end for the tests that follow.
    const auto kept = levels;
    levels.resize(4);
    Ladder(3, {1});
    adReady_ = false;
    UIRescuePopupPanel& list = OpenList();
    EXPECT_FALSE(Active(Row(4)));
    EXPECT_FALSE(GetBtn(4)->interactable());
    EXPECT_FALSE(GetBtn(3)->interactable()) << "a level past the filters waits for an ad";
    EXPECT_TRUE(Active(Row(3) + "/ADMark"));
    list.OnClickItemGetBtn(4);
    EXPECT_TRUE(events_.empty());
    // Calling the handler passes over the disabled button, so the ad is asked for although
    // adReady_ is false.
    list.OnClickItemGetBtn(3);
    EXPECT_EQ(events_, (std::vector<std::string>{"Ad"}));
    // Unlocking index 3 grows the filters from one entry to four. The gap is filled with 0, so
    // levels 1 and 2 stay locked.
    EXPECT_EQ(*Personal().RescueLevelFilters, (std::vector<std::int32_t>{1, 0, 0, 1}));
    levels = kept;
}

// Three ways to close: in play without a start, which goes home; in play by starting a level,
// where going home as well would undo the start; and from the main menu, where there is nowhere to
// return to.
TEST_F(RescueListTest, ClosingInPlayGoesHomeUnlessALevelWasStarted) {
    state_ = MenuSceneState::Game;
    Ladder(1, {1, 1, 1, 0, 0});
    OpenList().Close();
    EXPECT_EQ(events_, (std::vector<std::string>{"Main"}));
    events_.clear();
    OpenList();
    GetBtn(1)->press();
    EXPECT_EQ(events_, (std::vector<std::string>{"PlayRescue"}));
    state_ = MenuSceneState::Main;
    events_.clear();
    OpenList().Close();
    EXPECT_TRUE(events_.empty());
}

// The current index equals the number of levels, so no row is current. The buttons are gone
// altogether, even with an ad ready.
TEST_F(RescueListTest, AllFiveClearedLeavesNothingToStart) {
    Ladder(5, {1, 1, 1, 1, 1});
    adReady_ = true;
    OpenList();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(Active(Row(i) + "/Cleared")) << i;
        EXPECT_FALSE(Active(Row(i) + "/GetBtn")) << i;
    }
}

}  // namespace
}  // namespace Trelix6
