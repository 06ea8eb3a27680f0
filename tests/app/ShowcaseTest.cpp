/*
 * Runs the ball showcase of the main menu in the whole application: its cycle of states, buying
 * the offered ball, the choice of the next offer, the start button and the way back from play.
 * Tests step the application frame by frame at 70 frames a second, press the real buttons, and
 * read the showcase's state, the save record and the analytics lines. Loops that wait for a state
 * carry a frame limit, so a stuck showcase fails the next check instead of hanging. The last test
 * needs no application and checks the countdown text alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "AppFixture.h"
#include "app/flow/SceneChangeStateMessage.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/WallClock.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/ball/ObjectBall.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/showcase/UIMainBallSkinPreviewPanel.h"

namespace {

using namespace Trelix6;
using State = UIMainBallSkinPreviewPanel::State;

// A returning player who took today's reward, on the main menu; the showcase is behind
// the menu's "Balls" button.
class ShowcaseTest : public AppFixture {
protected:
    void SetUp() override {
        start(options());
        runTitle();
        auto& service = *UserData::Instance().ThePackedUserData()->ThePackedServiceData;
        // Marks today's reward as taken, because the daily reward popup would otherwise open at
        // the first entry into the main menu.
        service.DailyRewardDayResetTimeStamp = UserData::TodayDayStamp();
        UserData::Instance().PropertyChanged();
        // Saves are written in a frame's late flush. Without this frame the second start would
        // read the data folder without the new stamp.
        frames(1);
        start(options());
        runTitle();
        ASSERT_EQ(state(), "Main");
        frames(40);
    }
    UIMainBallSkinPreviewPanel* showcase() { return UIMainBallSkinPreviewPanel::Instance(); }
    UIMainMenuPanel* menu() { return UIMainMenuPanel::Instance(); }
    void openShowcase() {
        ASSERT_NE(menu(), nullptr);
        ASSERT_TRUE(menu()->BallSkinPreviewMenuBtn.get()->press());
        frames(2);
        ASSERT_NE(showcase(), nullptr);
        ASSERT_TRUE(showcase()->gameObject().activeInHierarchy());
    }
    // Writes the quantity straight into the currency record, past any purchase or reward logic, so
    // a test can set the exact amount.
    void setGold(std::int64_t g) { UserData::Instance().GetCurrency(UnifiedInventoryCurrencyType::Gold)->Quantity = g; }
    std::int64_t gold() { return UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold); }
    // Reads the selected index on each call, so after a new pick it returns another row. A test
    // that needs the earlier ball must keep what it got.
    const BallData& offered() {
        return *(*DataManager::Instance().RawBallDataCollection()->DataArray)[showcase()->SelectedDataIndex()];
    }
    // A null entry or one without an ID becomes an empty string, so the list keeps the inventory's
    // length and order.
    std::vector<std::string> ownedIDs() {
        std::vector<std::string> out;
        for (const auto& e : *UserData::Instance().GetInventoryList(UnifiedInventoryItemType::BallInventory))
            out.push_back(e && e->ID ? *e->ID : "");
        return out;
    }
    // Counts lines, not hits: a line whose JSON text holds the needle twice adds one. Quotes
    // inside the needle make it match a whole JSON string and not a part of a longer name.
    int analytics(const std::string& needle) {
        int n = 0;
        for (const auto& line : analyticsLines()) n += line.dump().find(needle) != std::string::npos;
        return n;
    }
};

// The menu opens on its stage list with the showcase closed; its button shows the showcase,
// which runs in, fires the offered ball at its bricks until they break, and starts over.
TEST_F(ShowcaseTest, TheShowcaseRunsBehindItsButtonAndClearsItsBricks) {
    ASSERT_NE(showcase(), nullptr);
    EXPECT_EQ(showcase()->TheState(), State::Close);
    EXPECT_FALSE(showcase()->gameObject().activeInHierarchy());
    openShowcase();
    EXPECT_EQ(showcase()->TheState(), State::Open);
    EXPECT_FALSE(showcase()->AllBallOwn());
    EXPECT_NE(offered().ID.value_or(""), "BAL001") << "the starter ball is owned";
    EXPECT_GT(showcase()->LiveBrickCount(), 0);
    frames(60);  // 0.86 s: the run-in is over
    EXPECT_EQ(showcase()->TheState(), State::Shooting);
    // Looked up once and kept, since the same pool is read again after the showcase has closed.
    auto* pool = app->Engine().find("PlayBoard/GameEnvironment/ObjectBallPool")->getComponent<engine::ObjectPool>();
    frames(10);
    EXPECT_GT(pool->spawnedCount(), 0) << "balls of the offered skin fly";
    // At most 2,100 frames, or 30 seconds, and it ends early as soon as the state changes. If the
    // bricks never break, the check after it fails on the state.
    for (int i = 0; i < 70 * 30 && showcase()->TheState() == State::Shooting; ++i) frames(1);
    EXPECT_EQ(showcase()->TheState(), State::BrickCleared) << "every preview brick breaks";
    EXPECT_EQ(showcase()->LiveBrickCount(), 0);
    for (int i = 0; i < 70 * 30 && showcase()->TheState() == State::BrickCleared; ++i) frames(1);
    EXPECT_EQ(showcase()->TheState(), State::Open) << "idle, run-off and a new cycle";

    // Back to the stage list: the showcase closes and its balls go home.
    ASSERT_TRUE(menu()->StageMenuBtn.get()->press());
    frames(2);
    EXPECT_EQ(showcase()->TheState(), State::Close);
    EXPECT_EQ(pool->spawnedCount(), 0);
}

TEST_F(ShowcaseTest, BuyingWithTooLittleGoldGoesToTheShopAndBuyingWithEnoughSelectsTheBall) {
    openShowcase();
    // A copy of the offered row, because the showcase moves on to another ball after the purchase
    // and the test still needs this one's ID and price.
    const BallData ball = offered();
    ASSERT_TRUE(ball.ID);
    const std::vector<std::string> before = ownedIDs();

    // One gold short, the closest amount that must be refused: gold and inventory stay as they
    // were and the state does not move to the purchase.
    setGold(ball.Price - 1);
    ASSERT_TRUE(showcase()->TheUIBallSkinBtnAsset.TheBtn.get()->press());
    EXPECT_EQ(gold(), ball.Price - 1);
    EXPECT_EQ(ownedIDs(), before);
    // Looks through the notifications on screen and accepts the text on any active one, so the
    // test does not depend on which child shows it. A missing root or text leaves the flag false.
    bool toast = false;
    if (engine::GameObject* root = app->Engine().find("OverlayCanvas/UICommonNotificationRoot"))
        for (const auto& child : root->children())
            if (child->activeInHierarchy())
                if (engine::GameObject* t = child->find("Region/Text"))
                    if (auto* text = t->getComponent<engine::Text>())
                        toast = toast || text->text() == "Not enough gold!";
    EXPECT_TRUE(toast) << "the shortage toast";
    EXPECT_NE(showcase()->TheState(), State::BuyNSelect);

    setGold(ball.Price);  // exactly the price
    ASSERT_TRUE(showcase()->TheUIBallSkinBtnAsset.TheBtn.get()->press());
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(showcase()->TheState(), State::BuyNSelect);
    const std::vector<std::string> after = ownedIDs();
    // The inventory must still be in ascending ID order after the new ball went in, and hold that
    // ball exactly once.
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    EXPECT_EQ(std::count(after.begin(), after.end(), *ball.ID), 1);
    EXPECT_EQ(UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::BallInventory, *ball.ID)->Quantity, 1);
    EXPECT_EQ(*UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData->SelectedBallID, *ball.ID);
    EXPECT_TRUE(showcase()->TheUIBallSkinBtnAsset.OwnRTTrans.get()->activeSelf());
    EXPECT_FALSE(showcase()->TheUIBallSkinBtnAsset.PriceRTTrans.get()->activeSelf());
    // The analytics lines are read only after these frames have run.
    frames(2);
    EXPECT_EQ(analytics("\"PurchaseBall\""), 1);
    EXPECT_EQ(analytics("GoldSpend_Main"), 1);

    // Five seconds of celebration, then the clear sequence and an offer of another ball.
    frames(70 * 5 - 10);
    EXPECT_EQ(showcase()->TheState(), State::BuyNSelect);
    // Allows up to ten more seconds for the rest of the celebration and the clear sequence.
    for (int i = 0; i < 70 * 10 && showcase()->TheState() != State::Open; ++i) frames(1);
    EXPECT_EQ(showcase()->TheState(), State::Open);
    EXPECT_NE(offered().ID.value_or(""), *ball.ID);
}

// Owned balls leave the offer by value, whatever their order; an ID the table does not
// know is skipped; with every ball owned the offer button is off and the scene still plays.
TEST_F(ShowcaseTest, PickDataLeavesOwnedBallsOutAndSkipsUnknownIDs) {
    openShowcase();
    auto& list = *UserData::Instance().GetInventoryList(UnifiedInventoryItemType::BallInventory);
    const auto& rows = *DataManager::Instance().RawBallDataCollection()->DataArray;
    // With three rows or more, the table minus its last ball still holds several, so "backwards"
    // is a real reversal of order.
    ASSERT_GE(rows.size(), 3u);
    // Also removes the starter ball, so that the inventory holds exactly what the test adds.
    list.clear();
    const auto own = [&](const std::string& id) {
        auto e = std::make_shared<PackedUnifiedInventoryItem>();
        e->ItemType = UnifiedInventoryItemType::BallInventory;
        e->ID = id;
        e->Quantity = 1;
        list.push_back(e);
    };
    own("BAL999");                                                      // no such ball
    // The index is tested first and lowered afterwards. With 3 rows it starts at 2 and the body
    // sees 1, then 0, so the last row stays unowned.
    for (std::size_t i = rows.size() - 1; i-- > 0;) own(*rows[i]->ID);  // all but the last, backwards
    // Only one ball is left to offer, so repeated picks must all give the last row; a pick that
    // merely hit it by luck would fail within the eight rounds.
    for (int k = 0; k < 8; ++k) {
        showcase()->PickData();
        EXPECT_FALSE(showcase()->AllBallOwn());
        EXPECT_EQ(showcase()->SelectedDataIndex(), static_cast<std::int32_t>(rows.size()) - 1);
    }
    own(*rows.back()->ID);
    // Collects the distinct picks. With nothing left to sell, the choice must not stay on one
    // ball.
    std::set<std::int32_t> seen;
    for (int k = 0; k < 40; ++k) {
        showcase()->PickData();
        EXPECT_TRUE(showcase()->AllBallOwn());
        seen.insert(showcase()->SelectedDataIndex());
    }
    EXPECT_GT(seen.size(), 1u) << "every ball takes its turn in the scene";
    // PickData() is called directly here, so the button is brought in line with the new pick by
    // hand before it is checked.
    showcase()->UpdateInfos();
    EXPECT_FALSE(showcase()->TheUIBallSkinBtnAsset.TheBtn.get()->interactable());
    EXPECT_TRUE(showcase()->TheUIBallSkinBtnAsset.OwnRTTrans.get()->activeSelf());
}

// The start button plays the stage to play next; past the last stage it wraps to one that exists.
TEST_F(ShowcaseTest, TheStartButtonPlaysTheNextStageAndWrapsPastTheLast) {
    openShowcase();
    const auto stages = static_cast<std::int32_t>(DataManager::Instance().RawStageDataCollection()->DataArray->size());
    auto& personal = *UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
    // The stage count is one past the last valid index. With 60 stages this is 60, which must wrap
    // to index 0, shown to the player as "Stage 1".
    personal.LastOpenedStageIndex = stages;  // every stage cleared
    // Opens the showcase again so that its label is worked out from the changed index.
    showcase()->Open();
    EXPECT_EQ(app->Engine()
                  .find("MainCanvas/UIMainBallSkinPreviewPanel/StartBtn/StageStartLoc")
                  ->getComponent<engine::Text>()
                  ->text(),
              "Stage 1");
    ASSERT_TRUE(showcase()->StartBtn.get()->press());
    frames(2);
    EXPECT_EQ(state(), "Game");
    // The index passed to play and the one saved as last played must both be the wrapped 0, not
    // the raw count.
    EXPECT_EQ(SceneStateManager::Instance().BT_GameStateParam().lastStageIndex, 0);
    EXPECT_EQ(personal.LastPlayedStageIndex, 0);
    EXPECT_FALSE(showcase()->gameObject().activeInHierarchy()) << "play hides the showcase";
}

}  // namespace

namespace {

// Back from a stage started in the showcase, the menu shows the showcase again, running.
TEST_F(ShowcaseTest, AMenuLeftFromTheShowcaseComesBackToIt) {
    openShowcase();
    ASSERT_TRUE(showcase()->StartBtn.get()->press());
    frames(2);
    ASSERT_EQ(state(), "Game");
    // Goes back to the menu by message, as no button of the play screen is needed for this check.
    SceneChangeStateMessage main;
    main.TheSceneState = SceneState::Main;
    SceneStateManager::Instance().SendMessage(main);
    frames(2);
    EXPECT_TRUE(showcase()->gameObject().activeInHierarchy());
    EXPECT_EQ(showcase()->TheState(), State::Open);
    EXPECT_EQ(SceneStateManager::Instance().TheMainPreviewState, SceneStateManager::MainPreviewState::BallSkin);
    // The showcase and the stage list share the menu, so the list must stay hidden when the
    // showcase returns.
    EXPECT_FALSE(app->Engine().find("MainCanvas/MainMenuPanel/StageList")->activeSelf());
}

TEST(ShowcaseCountdownTest, TheRescueCountdownShowsTheTimeToLocalMidnight) {
    constexpr std::int64_t midnight = 638451936000000000;  // 2024-03-05
    constexpr std::int64_t s = engine::WallClock::kTicksPerSecond;
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    // Parts of a second are dropped: half a second before midnight gives 00:00:00, and one tick
    // after midnight gives 23:59:59. Midnight itself counts as the start of a full day and shows
    // 24:00:00, not zero. At 10:00 there are 14 hours left.
    for (const Case c :
         {Case{midnight + (23 * 3600 + 59 * 60 + 30) * s, "00:00:30"},
          Case{midnight + (23 * 3600 + 59 * 60 + 59) * s + s / 2, "00:00:00"}, Case{midnight, "24:00:00"},
          Case{midnight + 1, "23:59:59"}, Case{midnight + 10 * 3600 * s, "14:00:00"}})
        EXPECT_EQ(UIMainBallSkinPreviewPanel::TimeLeftText(c.ticks), c.text) << c.ticks;
}

}  // namespace
