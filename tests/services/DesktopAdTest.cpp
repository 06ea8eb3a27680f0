#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "services/ads/ADManager.h"
#include "services/desktop/DesktopAdSdk.h"

namespace Trelix6::test {
namespace {

using namespace Net::Orvane::Service;

struct PauseWatcher : engine::Behaviour {
    std::vector<bool>* pauses = nullptr;
    int updates = 0;
    void update() override { ++updates; }
    void onAppPause(bool paused) override { pauses->push_back(paused); }
};

class DesktopAdTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void Start(DesktopAdSdk::Mode mode) {
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        ADManager::ResetForTests();
        sdk = std::make_shared<DesktopAdSdk>(mode, engine);
        ADManagerContext context;
        context.Sdk = sdk;
        ADManager::Configure(context);
        ADManager::Instance().Init();
        watcher = &engine.createObject("watcher").addComponent<PauseWatcher>();
        watcher->pauses = &pauses;
    }
    ~DesktopAdTest() override { ADManager::ResetForTests(); }

    // A frame as the application runs it: the SDK first, then the engine.
    void frame() {
        sdk->Tick(kDt);
        engine.step(kDt);
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5f); ++i) frame();
    }
    void tap(engine::Vector2 p) {
        engine.input().pointerDown(p, engine::PointerSpace::Reference);
        frame();
        engine.input().pointerUp(p, engine::PointerSpace::Reference);
        frame();
    }
    RewardVideoAdStruct& rewarded() { return ADManager::Instance().TheRewardVideoAdStructs[0]; }
    bool Show() {
        return rewarded().CheckNShow({}, [this] { told.push_back("success"); }, [this] { told.push_back("fail"); });
    }

    engine::HeadlessBackend backend;
    engine::Engine engine;
    std::shared_ptr<DesktopAdSdk> sdk;
    PauseWatcher* watcher = nullptr;
    std::vector<bool> pauses;
    std::vector<std::string> told;
};

TEST_F(DesktopAdTest, ARewardedAdIsReadyAfterTheStartAndALoadAndPaysWhenItRunsOut) {
    Start(DesktopAdSdk::Mode::Auto);
    seconds(1.0f);
    EXPECT_FALSE(rewarded().IsShowable());
    seconds(3.0f);
    ASSERT_TRUE(rewarded().IsShowable());
    ASSERT_TRUE(Show());
    EXPECT_TRUE(sdk->Overlay().IsOpen());
    EXPECT_TRUE(engine.suspended());
    EXPECT_EQ(pauses, std::vector<bool>{true});

    // Suspended: the game's frames stand still while the countdown runs.
    const long long frameBefore = engine.clock().frameCount;
    const double realBefore = engine.clock().realtime;
    const int updates = watcher->updates;
    seconds(2.0f);
    EXPECT_EQ(engine.clock().frameCount, frameBefore);
    EXPECT_EQ(watcher->updates, updates);
    EXPECT_TRUE(told.empty());
    for (int i = 0; i < 120 && sdk->Overlay().IsOpen(); ++i) frame();
    EXPECT_FALSE(sdk->Overlay().IsOpen());
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(told, std::vector<std::string>{"success"});
    // The first frame after the ad took the whole time, capped.
    EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime, engine::FrameClock::kMaxDeltaTime);
    EXPECT_GT(engine.clock().realtime - realBefore, 3.0);
    EXPECT_FALSE(rewarded().IsShowing);
}

TEST_F(DesktopAdTest, InManualModeSkipPaysNothingAndCloseWaitsForTheCountdown) {
    Start(DesktopAdSdk::Mode::Manual);
    seconds(4.0f);
    ASSERT_TRUE(Show());
    // The Skip button, tapped where it is drawn.
    ASSERT_NE(sdk->Overlay().SkipButton(), nullptr);
    tap({360.0f + 140.0f, 640.0f - 200.0f});
    frame();
    EXPECT_FALSE(sdk->Overlay().IsOpen());
    EXPECT_EQ(told, std::vector<std::string>{"fail"});

    told.clear();
    seconds(4.0f);
    ASSERT_TRUE(Show());
    sdk->PressClose();  // too early: the countdown still runs
    EXPECT_TRUE(sdk->Overlay().IsOpen());
    seconds(3.5f);
    EXPECT_TRUE(sdk->Overlay().IsOpen()) << "manual ads wait for the player";
    tap({360.0f - 140.0f, 640.0f - 200.0f});
    frame();
    EXPECT_FALSE(sdk->Overlay().IsOpen());
    EXPECT_EQ(told, std::vector<std::string>{"success"});
}

TEST_F(DesktopAdTest, NoneAndFailInitNeverOfferAnAd) {
    for (auto mode : {DesktopAdSdk::Mode::None, DesktopAdSdk::Mode::FailInit}) {
        Start(mode);
        seconds(10.0f);
        EXPECT_FALSE(rewarded().IsShowable());
        EXPECT_FALSE(Show());
        engine.destroy(ADManager::Instance().gameObject());
        frame();
    }
}

}  // namespace
}  // namespace Trelix6::test
