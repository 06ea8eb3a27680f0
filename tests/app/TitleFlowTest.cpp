#include <chrono>
#include <filesystem>
#include <thread>

#include "AppFixture.h"
#include "app/flow/SceneInstanceManager.h"
#include "data/save/PackedWebAPIRequestQueue.h"
#include "services/report/AccountManager.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/base/WallClock.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/halcyx/UIPopupPanel.h"

using namespace Trelix6;

namespace {

std::int64_t FirstUserLog() {
    auto item = UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::Log, "SendFirstUserStage0");
    return item ? item->Quantity : -1;
}

// The bodies of the reports waiting in the device-only record's queue (offline: all of them).
std::vector<nlohmann::json> QueuedReports() {
    std::vector<nlohmann::json> out;
    const auto& local = UserData::Instance().ThePackedLocalOnlyData();
    if (!local || !local->TheWebAPIRequestQueue || !local->TheWebAPIRequestQueue->TheQueue) return out;
    for (const auto& item : *local->TheWebAPIRequestQueue->TheQueue)
        if (item && item->URL == Orvane::AccountManager::kLevelSetPath)
            out.push_back(nlohmann::json::parse(item->BodyJsonString.value_or("null")));
    return out;
}

}  // namespace

// One step a frame: the step number seen after each frame, from the entry's creation on.
TEST_F(AppFixture, TitleRoutineRunsOneStepPerFrameUntilTheMainSceneLoads) {
    start(options());
    ASSERT_NE(titleEntry(), nullptr);
    EXPECT_EQ(titleEntry()->Step(), 1);  // the first step runs at creation
    std::vector<int> seen;
    for (int i = 0; i < 8; ++i) {
        frames(1);
        seen.push_back(titleEntry()->Step());
    }
    // 2, 3, then two idle frames of step 4, the data wait (done at once), reminders, then
    // the load starts in step 7 and waits 0.1 s.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 4, 5, 6, 7, 7}));
    EXPECT_TRUE(ApplicationManager::HasInstance());
    EXPECT_EQ(state(), "none");
}

TEST_F(AppFixture, BothSavesAreWrittenInTheFirstLateFrameFlush) {
    start(options());
    const auto persistent = dataDir / "data";
    EXPECT_FALSE(std::filesystem::exists(persistent / "upd"));
    frames(1);
    EXPECT_TRUE(std::filesystem::exists(persistent / "upd"));
    EXPECT_TRUE(std::filesystem::exists(persistent / "lod"));
}

TEST_F(AppFixture, FirstPlayerEntersGameOnStageZeroAndReportsIt) {
    start(options("us"));
    runTitle();
    EXPECT_EQ(state(), "Game");
    const auto& param = SceneStateManager::Instance().BT_GameStateParam();
    EXPECT_EQ(param.lastStageIndex, 0);
    EXPECT_TRUE(param.isFirstGameUser);
    EXPECT_EQ(param.gameModeType, GameModeType::Normal);
    EXPECT_EQ(FirstUserLog(), 1);
    const auto reports = QueuedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["level"], 0);
    EXPECT_EQ(reports[0]["sueccessyn"], "Y");
    EXPECT_EQ(reports[0]["nation"], "US");
    EXPECT_EQ(reports[0]["bundle_id"], GameApp::kApplicationIdentifier);
    EXPECT_EQ(reports[0]["version"], UserData::Instance().GetAppFullVersion());

    // Logged before analytics was ready, held, then sent once it was.
    bool found = false;
    for (const auto& line : analyticsLines())
        if (line.value("event", "") == "GameEnd_StageTotalFirst") {
            found = true;
            EXPECT_EQ(line["params"], nlohmann::json::parse(R"([["Stage","0"]])"));
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(app->Engine().find("TitleCanvas"), nullptr) << "the title scene is unloaded";
}

TEST_F(AppFixture, FirstPlayerInKoreaGetsTheTermsPanelAndNoStateChange) {
    start(options("KR"));
    runTitle();
    EXPECT_NE(state(), "Game");
    EXPECT_NE(state(), "Main");
    auto* terms = SceneInstanceManager::Instance()->Get("TheUITermsPanel");
    ASSERT_NE(terms, nullptr);
    EXPECT_TRUE(terms->activeInHierarchy());
    EXPECT_EQ(FirstUserLog(), 0);
    EXPECT_TRUE(QueuedReports().empty());
}

TEST_F(AppFixture, ReturningPlayerEntersMainWithoutAReport) {
    start(options());
    runTitle();
    ASSERT_EQ(state(), "Game");
    start(options());  // the same data folder, a new process
    runTitle();
    EXPECT_EQ(state(), "Main");
    EXPECT_EQ(QueuedReports().size(), 1u) << "only the first start's report, still waiting offline";
    EXPECT_TRUE(SceneInstanceManager::Instance()->Component<engine::Canvas>("MainCanvas")->enabled());
}

// At 60 frames a second the fade ends on the 21st frame after the opacity is set to 1.
TEST_F(AppFixture, TitleFadeTakesTwentyOneFramesAtSixtyFramesASecond) {
    start(options("US", 1.0f / 60.0f));
    auto* group = app->Engine().find("TitleCanvas")->getComponent<engine::CanvasGroup>();
    while (titleEntry()->Step() < 9) frames(1);
    ASSERT_FLOAT_EQ(group->alpha(), 1.0f);
    int fadeFrames = 0;
    while (!titleEntry()->IsDone()) {
        frames(1);
        ++fadeFrames;
        ASSERT_LT(fadeFrames, 100);
    }
    EXPECT_EQ(fadeFrames, 21);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

TEST_F(AppFixture, BackKeyDuringTheTitleFramesDoesNothing) {
    start(options());
    for (int i = 0; i < 5; ++i) {
        app->Engine().input().backKey();
        frames(1);
    }
    EXPECT_TRUE(SceneStateManager::IsInstanceNull());
    runTitle();
    EXPECT_EQ(state(), "Game");
}

// The daily reward opens at the first Main entry of a run only; the rescue ladder rotates.
TEST_F(AppFixture, FirstMainEntryOpensTheDailyRewardAndRotatesTheRescueLadder) {
    start(options());
    runTitle();
    start(options());
    while (!SceneInstanceManager::Instance()) frames(1);
    engine::GameObject& daily = app->Engine().find("OverlayCanvas/PopupRoot")->createChild("DailyReward");
    daily.setActive(false);
    daily.addComponent<Net::Orvane::Halcyx::UIPopupPanel>();
    SceneInstanceManager::Instance()->SetFieldPath("TheUIDailyRewardPanel", "OverlayCanvas/PopupRoot/DailyReward");
    runTitle();
    ASSERT_EQ(state(), "Main");
    EXPECT_TRUE(daily.activeSelf());
    const auto& personal = UserData::Instance().ThePackedUserData()->ThePackedUserPersonalData;
    EXPECT_EQ(personal->LastTStampRescueLevel, UserData::TodayDayStamp());
    for (int index : *personal->RescueLevelIndices) EXPECT_GE(index, 0);

    daily.getComponent<Net::Orvane::Halcyx::UIPopupPanel>()->Close();
    SceneChangeStateMessage game;
    game.TheSceneState = SceneState::Game;
    game.NeedCheckAds = false;
    SceneStateManager::Instance().SendMessage(game);
    SceneChangeStateMessage main;
    main.TheSceneState = SceneState::Main;
    SceneStateManager::Instance().SendMessage(main);
    EXPECT_FALSE(daily.activeSelf()) << "only the first Main entry of a run offers it";
}

// A run without a window times everything by its frames: the --now clock moves by the frame
// time however long a frame really takes, and a map asked for in one frame is in by the next.
TEST_F(AppFixture, HeadlessRunsFollowTheirFramesNotTheWall) {
    start(options());
    runTitle();
    const std::int64_t before = engine::WallClock::nowTicks();
    const double realBefore = app->Engine().clock().realtime;
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));  // a busy machine
        app->StepFrame();
    }
    const double frameSeconds = app->Engine().clock().realtime - realBefore;
    EXPECT_NEAR(frameSeconds, 5.0 / 70.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(engine::WallClock::nowTicks() - before) / engine::WallClock::kTicksPerSecond,
                frameSeconds, 1e-5);

    const auto& stages = DataManager::Instance().RawStageDataCollection()->DataArray;
    ASSERT_TRUE(stages && !stages->empty());
    bool loaded = false;
    DataManager::Instance().LoadNormalStageMapAsync(*(*stages)[0], [&](std::shared_ptr<StageMapData> map) {
        loaded = map != nullptr;
    });
    app->StepFrame();
    EXPECT_TRUE(loaded);
}
