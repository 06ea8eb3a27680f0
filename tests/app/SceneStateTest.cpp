/*
 * Checks the daily rotation of rescue level variants on a bare save record, and the scene state
 * manager's reaction to messages, app pauses and frames. The rotation tests call Apply() directly
 * with row counts and a day stamp, so they need no running application. The flow tests set up any
 * hooks and registry objects they need before app(), then send a message and read the outcome from
 * the manager's state, the objects' active flags, the captured log or lists filled by hooks. Work
 * spread over frames shows only after frames(n), so the place of that call is part of each check.
 */
#include "FlowFixture.h"
#include "app/flow/DailyRescueRotation.h"
#include "data/save/PackedUserPersonalData.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "framework/message/IMessage.h"

using namespace Trelix6;
using SceneStateEnum = Trelix6::SceneState;

namespace {

// A message the manager has no handling for. Its ClassName() text is what the test later expects
// as the logged error.
class OtherMessage : public Net::Orvane::Message::IMessage {
public:
    std::string_view ClassName() const override { return "OtherMessage"; }
};

// Sets only the target state and leaves the other fields at their defaults. Tests that need the
// stage to start within SendMessage() also clear NeedCheckAds.
SceneChangeStateMessage To(SceneStateEnum s) {
    SceneChangeStateMessage m;
    m.TheSceneState = s;
    return m;
}

}  // namespace

TEST(DailyRescueRotationTest, EachNewDayMovesEveryLevelToItsNextVariant) {
    PackedUserPersonalData p;
    // -1 stands below the first variant, so the first rotation lands each level on 0.
    p.RescueLevelIndices = std::vector<std::int32_t>{-1, -1, -1};
    p.LastOpenRescueLevelIndex = 2;
    const std::vector<int> rows{3, 2, 1};
    // One day in ticks of 100 ns: 86,400 s times 10,000,000.
    const std::int64_t day = 864'000'000'000LL;
    EXPECT_TRUE(DailyRescueRotation::Apply(p, rows, 10 * day));
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{0, 0, 0}));
    EXPECT_EQ(p.LastOpenRescueLevelIndex, 0);
    EXPECT_EQ(p.LastTStampRescueLevel, 10 * day);
    // The stamp equals the stored one, so Apply() returns false and the indices stay as they are.
    EXPECT_FALSE(DailyRescueRotation::Apply(p, rows, 10 * day));
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{0, 0, 0}));
    DailyRescueRotation::Apply(p, rows, 11 * day);
    // Each index steps by one and wraps at its own row count: with 3, 2 and 1 rows, 0 becomes 1, 1
    // and 0. A day later the second level wraps, as (1 + 1) % 2 is 0.
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{1, 1, 0}));
    DailyRescueRotation::Apply(p, rows, 12 * day);
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{2, 0, 0}));
}

TEST(DailyRescueRotationTest, ALevelWithoutRowsIsSkippedAndNegativeIndicesAreRepaired) {
    PackedUserPersonalData p;
    // Four indices meet only three row counts below. The last index, 5, has no count to wrap by
    // and must come through unchanged, just like the 4 of the level with zero rows.
    p.RescueLevelIndices = std::vector<std::int32_t>{-7, 4, -2, 5};
    // Level 1 has no rows: no division by zero, its index stays.
    DailyRescueRotation::Apply(p, {2, 0, 3}, 5);
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{0, 4, 0, 5}));
    // The record keeps the day stamp 5 from the call above, so the next call does not rotate: -3
    // is lifted to 0 and the valid 1 stays 1.
    p.RescueLevelIndices = std::vector<std::int32_t>{-3, 1};
    DailyRescueRotation::Apply(p, {2, 2}, 5);  // the same day: only the repair
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{0, 1}));
}

TEST(DailyRescueRotationTest, AnIndexAtTheTopOfItsRangeRotatesIntoTheLevel) {
    PackedUserPersonalData p;
    // Both values lie outside a level of 3 rows. 4 % 3 is 1 and the day's step makes it 2;
    // INT32_MAX takes the same path, while adding one to it first in 32 bits would overflow.
    p.RescueLevelIndices = std::vector<std::int32_t>{INT32_MAX, 4};
    DailyRescueRotation::Apply(p, {3, 3}, 5);
    EXPECT_EQ(*p.RescueLevelIndices, (std::vector<std::int32_t>{2, 2}));  // INT32_MAX % 3 is 1
}

TEST_F(FlowFixture, AMessageOfAnotherClassIsLoggedAndIgnored) {
    app();
    // The capture starts after app(), so the single error counted below comes from the message and
    // not from startup.
    engine::LogCapture log;
    SceneStateManager::Instance().SendMessage(OtherMessage{});
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "OtherMessage");
    EXPECT_EQ(SceneStateManager::Instance().TheState, SceneStateEnum::Title);
}

TEST_F(FlowFixture, EnteringGameAndMainSwitchesTheFaces) {
    auto& r = registry({"MainScreenRectFrame", "GameScreenRectFrame", "TheUIGameMainPanel", "GameBoundsUDLR",
                        "PreviewBoundsUDLR", "FirstBallIndicTrans"});
    int started = -1;
    // Records the stage index handed over, so the test sees both that the stage started and that
    // IntValue travelled through as 4.
    hooks.StartStage = [&](int index, bool) { started = index; };
    std::vector<bool> showcaseScene;
    // Keeps every call in order. Comparing the whole list later also proves that each switch calls
    // the hook exactly once.
    hooks.SetShowcaseGameAssetActive = [&](bool on) { showcaseScene.push_back(on); };
    app();
    SceneChangeStateMessage game = To(SceneStateEnum::Game);
    game.IntValue = 4;
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    // Without the ad check the stage starts within the message.
    EXPECT_EQ(started, 4);
    EXPECT_EQ(showcaseScene, std::vector<bool>{false}) << "the showcase's game scene is hidden during play";
    EXPECT_EQ(SceneStateManager::Instance().TheState, SceneStateEnum::Game);
    EXPECT_TRUE(r.Get("GameScreenRectFrame")->activeSelf());
    EXPECT_TRUE(r.Get("TheUIGameMainPanel")->activeSelf());
    EXPECT_TRUE(r.Get("GameBoundsUDLR")->activeSelf());
    // Checked before any frame has run: the indicator must still be off when SendMessage()
    // returns, and one frame then turns it on.
    EXPECT_FALSE(r.Get("FirstBallIndicTrans")->activeSelf());
    frames(1);
    EXPECT_TRUE(r.Get("FirstBallIndicTrans")->activeSelf()) << "the launch indicator shows one frame later";

    SceneStateManager::Instance().SendMessage(To(SceneStateEnum::Main));
    EXPECT_EQ(SceneStateManager::Instance().TheState, SceneStateEnum::Main);
    EXPECT_TRUE(r.Get("MainScreenRectFrame")->activeSelf());
    EXPECT_FALSE(r.Get("GameScreenRectFrame")->activeSelf());
    EXPECT_FALSE(r.Get("TheUIGameMainPanel")->activeSelf());
    EXPECT_TRUE(r.Get("PreviewBoundsUDLR")->activeSelf());
    EXPECT_FALSE(r.Get("GameBoundsUDLR")->activeSelf());
    EXPECT_EQ(showcaseScene, (std::vector<bool>{false, true}));
}

TEST_F(FlowFixture, FirstGameEntryWarmsTheDestroyEffectOnceAndItGoesBackToItsPool) {
    auto& r = registry({"BlockDestroyPool"});
    // The pool's objects are bare children without particles, so a warmed effect has nothing alive
    // and can go back as soon as it is looked at.
    auto& pool = r.Get("BlockDestroyPool")->addComponent<engine::ObjectPool>();
    pool.setFactory([](engine::GameObject& holder) { return &holder.createChild("BlockDestroy"); });
    app();
    SceneChangeStateMessage game = To(SceneStateEnum::Game);
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    ASSERT_EQ(pool.spawnedCount(), 1);
    // The warmed effect is placed far from the origin, at 999, 999.
    EXPECT_EQ(pool.spawnedObjects()[0]->transform().position(), (engine::Vector3{999.0f, 999.0f, 0.0f}));
    frames(2);
    EXPECT_EQ(pool.spawnedCount(), 0) << "an effect without live particles returns at once";
    // The count is read with no frame in between. A second warm-up would still be out of the pool
    // at that point, as the first one was, so 0 proves that none was spawned.
    SceneStateManager::Instance().SendMessage(game);
    EXPECT_EQ(pool.spawnedCount(), 0) << "only the first Game entry warms it";
}

TEST_F(FlowFixture, AStateChangeToAMissingScreenLogsAndGoesOn) {
    // No registry objects and no StartStage hook are set up here. The state must change all the
    // same, with the absent start reported as a plain log line and not as an error.
    app();
    engine::LogCapture log;
    SceneChangeStateMessage game = To(SceneStateEnum::Game);
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    EXPECT_EQ(SceneStateManager::Instance().TheState, SceneStateEnum::Game);
    EXPECT_TRUE(log.contains("the stage start is not built yet"));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FlowFixture, AppPauseDuringPlayRunsThePanelsPauseCheckBeforeTheForcedInterstitial) {
    // The hook writes to the same log as the interstitial check, which puts both events into one
    // sequence whose order can be compared.
    hooks.HudAppPause = [](bool) { engine::Log::info("test: heads-up pause check"); };
    app();
    SceneChangeStateMessage game = To(SceneStateEnum::Game);
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    // Capturing begins after the Game entry, so lines from entering play cannot mix with those of
    // the pause.
    engine::LogCapture log;
    engine.setAppPaused(true);
    std::vector<std::string> order;
    // Keeps only the two lines of interest, in log order; other lines may stand between them
    // without breaking the test.
    for (const auto& e : log.entries())
        if (e.text.find("heads-up pause check") != std::string::npos || e.text.find("interstitial check") != std::string::npos)
            order.push_back(e.text);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(order[0].find("heads-up pause check"), std::string::npos);
    EXPECT_NE(order[1].find("interstitial check"), std::string::npos);
    // Emptied so that the search for "check", a word both lines contain, sees only what the resume
    // logs.
    log.clear();
    engine.setAppPaused(false);
    EXPECT_FALSE(log.contains("check")) << "a resume runs neither";
}

TEST_F(FlowFixture, AppPauseWhileAnInterstitialShowsRunsNoSecondCheck) {
    app();
    SceneStateManager::Instance();
    ads->interstitialShowing = true;
    engine::LogCapture log;
    engine.setAppPaused(true);
    EXPECT_FALSE(log.contains("interstitial check"));
    ads->interstitialShowing = false;
    // The resume in between makes the next call a new pause and not a repeat of the current one.
    // With the interstitial gone, the check must run again.
    engine.setAppPaused(false);
    engine.setAppPaused(true);
    EXPECT_TRUE(log.contains("interstitial check"));
}

TEST_F(FlowFixture, QueuedFlyInsReachTheMenuOnePerFrameInOrder) {
    app();
    auto& s = SceneStateManager::Instance();
    std::vector<int> handed;
    // Each entry captures its own number by value and the result list by reference, so the list
    // shows the order in which the entries were run.
    for (int i = 1; i <= 3; ++i) s.UserRewardInfoQueue.push_back([&handed, i] { handed.push_back(i); });
    // One frame takes one entry and leaves 2 and 3 queued; the next two frames take one each.
    frames(1);
    EXPECT_EQ(handed, std::vector<int>{1});
    frames(2);
    EXPECT_EQ(handed, (std::vector<int>{1, 2, 3}));
}
