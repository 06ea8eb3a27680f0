#include <gtest/gtest.h>

#include <string>

#include "AppFixture.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/FixedClockSource.h"
#include "engine/base/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "screens/menu/daily/UIDailyRewardPanel.h"
#include "services/ads/ADManager.h"

namespace {

using namespace Trelix6;

constexpr std::int64_t kDay = engine::WallClock::kTicksPerDay;

// The game started on a player who has played once; the daily reward's state comes from
// the test before the second start reaches the main menu.
class DailyRewardTest : public AppFixture {
protected:
    engine::GameObject* panelObject() { return app->Engine().find("OverlayCanvas/PopupRoot/UIDailyRewardPanel"); }
    UIDailyRewardPanel* panel() {
        engine::GameObject* go = panelObject();
        return go ? go->getComponent<UIDailyRewardPanel>() : nullptr;
    }
    bool shown() {
        engine::GameObject* go = panelObject();
        return go && go->activeInHierarchy();
    }
    PackedServiceData& service() { return *UserData::Instance().ThePackedUserData()->ThePackedServiceData; }
    std::int64_t gold() { return UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    std::int64_t item(const char* id) {
        auto entry = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::GameItem, id);
        return entry ? entry->Quantity : -1;
    }
    static constexpr std::int64_t kYesterday = -1;  // the day stamp before the run's today
    // A played first start, then the record as the test sets it, then the second start.
    void startReturning(std::int32_t day, std::int64_t stamp, GameOptions o) {
        start(o);
        runTitle();
        service().DailyRewardDay = day;
        service().DailyRewardDayResetTimeStamp = stamp == kYesterday ? UserData::TodayDayStamp() - kDay : stamp;
        UserData::Instance().PropertyChanged();
        frames(1);
        start(o);
        runTitle();
        ASSERT_EQ(state(), "Main");
    }
    void startReturning(std::int32_t day, std::int64_t stamp) { startReturning(day, stamp, options()); }
    void claim() {
        frames(40);  // past the pop-up's input block
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->GetBtn.get()->press());
        for (int i = 0; i < 200 && shown(); ++i) frames(1);
        ASSERT_FALSE(shown()) << "the claim ends by closing the pop-up";
    }
    void toGameAndBack() {
        SceneChangeStateMessage game;
        game.TheSceneState = SceneState::Game;
        game.NeedCheckAds = false;
        SceneStateManager::Instance().SendMessage(game);
        frames(2);
        SceneChangeStateMessage main;
        main.TheSceneState = SceneState::Main;
        SceneStateManager::Instance().SendMessage(main);
        frames(2);
    }
};

TEST_F(DailyRewardTest, TheFirstMainEntryWithAnOlderStampOffersItAndTheClaimStampsToday) {
    startReturning(0, kYesterday);
    ASSERT_TRUE(shown());
    const auto& cells = panel()->TheUIDailyRewardAssets;
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_TRUE(cells[0].TodayImage.get()->activeSelf());
    EXPECT_FALSE(cells[1].TodayImage.get()->activeSelf());
    const std::int64_t before = gold();
    claim();
    EXPECT_EQ(service().DailyRewardDay, 1);
    EXPECT_EQ(service().DailyRewardDayResetTimeStamp, UserData::TodayDayStamp());
    EXPECT_EQ(gold(), before + 50);
}

// Never twice in one run, not even after midnight; a new run the next day offers it again.
TEST_F(DailyRewardTest, ItOpensOncePerRunAndAgainTheNextDay) {
    startReturning(2, 0);  // days missed long ago: the calendar goes on where it stood
    ASSERT_TRUE(shown());
    EXPECT_TRUE(panel()->TheUIDailyRewardAssets[2].TodayImage.get()->activeSelf());
    EXPECT_TRUE(panel()->TheUIDailyRewardAssets[1].GetAnimator.get()->gameObject().activeSelf()) << "a day taken";
    claim();
    EXPECT_EQ(service().DailyRewardDay, 3);

    auto clock = std::dynamic_pointer_cast<engine::FixedClockSource>(engine::WallClock::source());
    ASSERT_NE(clock, nullptr);
    clock->advance(kDay);
    toGameAndBack();
    EXPECT_FALSE(shown()) << "a second Main entry of the run never offers it";

    GameOptions o = options();
    o.Now = "2024-03-06T10:00:00";
    start(o);
    runTitle();
    ASSERT_EQ(state(), "Main");
    EXPECT_TRUE(shown()) << "the next day's first entry does";
    toGameAndBack();
}

TEST_F(DailyRewardTest, DaySixGrantsItsGoldAndItemsAndWrapsToDayZero) {
    startReturning(6, 0);
    ASSERT_TRUE(shown());
    const std::int64_t before = gold(), lasers = item("ITM004");
    claim();
    EXPECT_EQ(service().DailyRewardDay, 0);
    EXPECT_EQ(service().DailyRewardDayResetTimeStamp, UserData::TodayDayStamp());
    EXPECT_EQ(gold(), before + 300);
    EXPECT_EQ(item("ITM004"), lasers + 2);
}

// The back key claims too; a second back key while the claim runs changes nothing.
TEST_F(DailyRewardTest, TheBackKeyClaimsTheSingleReward) {
    startReturning(0, 0);
    ASSERT_TRUE(shown());
    const std::int64_t before = gold();
    frames(40);
    app->Engine().input().backKey();
    frames(1);
    ASSERT_TRUE(panel()->IsGetAnimating());
    app->Engine().input().backKey();
    for (int i = 0; i < 200 && shown(); ++i) frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(gold(), before + 50);
    EXPECT_EQ(service().DailyRewardDay, 1);
    EXPECT_EQ(app->Engine().find("OverlayCanvas/PopupRoot/ExitPanel")->activeSelf(), false);
}

// A watched ad doubles every amount of the day, items included, and is logged.
TEST_F(DailyRewardTest, TheDoubleAfterAnAdDoublesGoldAndItems) {
    GameOptions o = options();
    o.Services.Ads = "auto";
    startReturning(6, 0, o);
    ASSERT_TRUE(shown());
    auto& slot = Net::Orvane::Service::ADManager::Instance().TheRewardVideoAdStructs[0];
    for (int i = 0; i < 700 && !slot.IsShowable(); ++i) frames(1);
    ASSERT_TRUE(slot.IsShowable());
    frames(2);
    engine::Button* ad = panel()->AD2XGetBtn.get();
    ASSERT_TRUE(ad && ad->gameObject().activeInHierarchy());
    const std::int64_t before = gold(), lasers = item("ITM004");
    ASSERT_TRUE(ad->press());
    for (int i = 0; i < 1200 && shown(); ++i) frames(1);
    ASSERT_FALSE(shown());
    EXPECT_EQ(gold(), before + 600);
    EXPECT_EQ(item("ITM004"), lasers + 4);
    EXPECT_EQ(service().DailyRewardDay, 0);
    bool logged = false;
    for (const auto& line : analyticsLines()) logged = logged || line.dump().find("daily_2x") != std::string::npos;
    EXPECT_TRUE(logged);
}

// A damaged day index is read within the table; an empty table gives nothing and breaks nothing.
TEST_F(DailyRewardTest, TheDayWrapsOverTheTableAndAnEmptyTableGivesNothing) {
    struct Case {
        std::int32_t day, rows, row;
    };
    for (const Case c : {Case{6, 7, 6}, Case{7, 7, 0}, Case{9, 7, 2}, Case{-1, 7, 6}, Case{5, 3, 2}, Case{3, 0, -1}})
        EXPECT_EQ(UIDailyRewardPanel::RowOfDay(c.day, c.rows), c.row) << c.day << " of " << c.rows;

    startReturning(9, 0);  // a record from outside the week: day 9 is day 2 ("ITM001" 1)
    ASSERT_TRUE(shown());
    const std::int64_t walls = item("ITM001");
    claim();
    EXPECT_EQ(item("ITM001"), walls + 1);
    EXPECT_EQ(service().DailyRewardDay, 3);

    DataManager::Instance().RawDailyRewardDataCollection()->DataArray->clear();
    service().DailyRewardDayResetTimeStamp = 0;
    panelObject()->setActive(true);
    panel()->Open();
    const std::int64_t before = gold();
    claim();
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(service().DailyRewardDay, 4);
    EXPECT_EQ(service().DailyRewardDayResetTimeStamp, UserData::TodayDayStamp());
}

}  // namespace
