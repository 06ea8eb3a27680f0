/*
 * Checks the services ApplicationManager offers to the rest of the game: the input blocker, timed
 * and repeated calls, the ad button watcher, country and language codes, and the back key. Each
 * test prepares the scene objects and hooks it needs, gets the manager through the fixture, and
 * then steps frames, because the timed work and the back key are handled while frames run. Several
 * results depend on the exact frame, so the number of frames stepped is part of what is tested.
 */
#include "FlowFixture.h"
#include "app/ports/IDeviceInfo.h"
#include "app/standins/FixedDeviceInfo.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

using namespace Trelix6;
using SceneStateEnum = Trelix6::SceneState;

// Requests are counted, not switched: after two requests and one release the count is 1 and the
// cover stays up. It goes down only when the count reaches 0.
TEST_F(FlowFixture, InputBlockerCountsRequestsAndShowsTheCoverOnlyWhileHeld) {
    auto& r = registry({"PreventEmptyTrans"});
    auto& a = app();
    engine::GameObject* cover = r.Get("PreventEmptyTrans");
    a.SetPreventEmpty(true);
    a.SetPreventEmpty(true);
    a.SetPreventEmpty(false);
    EXPECT_EQ(a.PreventEmptyCount(), 1);
    EXPECT_TRUE(cover->activeSelf());
    a.SetPreventEmpty(false);
    EXPECT_EQ(a.PreventEmptyCount(), 0);
    EXPECT_FALSE(cover->activeSelf());
    // A release without a request stays at 0 and hides the cover again.
    cover->setActive(true);
    a.SetPreventEmpty(false);
    EXPECT_EQ(a.PreventEmptyCount(), 0);
    EXPECT_FALSE(cover->activeSelf());
}

// No registry is set up here, so there is no cover to show; the request must still be counted.
TEST_F(FlowFixture, InputBlockerWithoutTheMainSceneOnlyCounts) {
    auto& a = app();
    a.SetPreventEmpty(true);
    EXPECT_EQ(a.PreventEmptyCount(), 1);
}

// Frame 0 is the call itself. Without the skip the condition is first asked inside WhileCall, so a
// condition that is false at once ends in frame 0, and with the skip in frame 1. With three true
// calls the condition holds in frames 0, 1 and 2, and the fourth call, in frame 3, is false and
// runs the end action.
TEST_F(FlowFixture, WhileCallRunsItsConditionEachFrameFromZeroElapsed) {
    auto& a = app();
    struct Case {
        const char* name;
        bool skipOneFrame;
        int falseAfterCalls;
        int endFrame;  // frames stepped when the end action has run
    };
    for (const Case c : {Case{"false at once", false, 0, 0}, Case{"false at once, skip", true, 0, 1},
                         Case{"three true calls", false, 3, 3}}) {
        std::vector<float> elapsed;
        int endedAt = -1, frame = 0;
        a.WhileCall([&](float e) {
            elapsed.push_back(e);
            return static_cast<int>(elapsed.size()) <= c.falseAfterCalls;
        }, [&] { endedAt = frame; }, false, c.skipOneFrame);
        // The limit of 10 frames turns a loop that never ends into a failed comparison instead of
        // a hang.
        while (endedAt < 0 && frame < 10) {
            ++frame;
            frames(1, 0.05f);
        }
        EXPECT_EQ(endedAt, c.endFrame) << c.name;
        ASSERT_FALSE(elapsed.empty()) << c.name;
        EXPECT_FLOAT_EQ(elapsed.front(), 0.0f) << c.name;
        if (elapsed.size() > 1) {
            EXPECT_NEAR(elapsed[1], 0.05f, 1e-5f) << c.name;
        }
    }
}

// Two loops run side by side with the time scale at 0, differing only in the real-time argument.
// After three frames of 0.05 the scaled one still sees 0 and the real one 0.15. Both conditions
// stay true, so neither loop ends by itself.
TEST_F(FlowFixture, WhileCallOnRealTimeCountsWhileTheGameIsStopped) {
    auto& a = app();
    engine.setTimeScale(0.0f);
    float scaled = -1, real = -1;
    a.WhileCall([&](float e) { scaled = e; return true; }, {}, false, false);
    a.WhileCall([&](float e) { real = e; return true; }, {}, true, false);
    frames(3, 0.05f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.15f, 1e-5f);
}

// A delay of zero still waits for a frame: the action must not run inside DelayCall, so callers
// can finish their own work first.
TEST_F(FlowFixture, DelayCallOfZeroRunsInTheNextFrame) {
    auto& a = app();
    int ran = 0;
    a.DelayCall(0.0f, [&] { ++ran; });
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
    a.DelayRealtimeCall(0.1f, [&] { ++ran; });
    // Game time is stopped after the call is scheduled, so only a delay that counts real time can
    // still fire within the frames below.
    engine.setTimeScale(0.0f);
    frames(7);
    EXPECT_EQ(ran, 2);
}

TEST_F(FlowFixture, AdButtonWatcherShowsTheButtonOnceAnAdIsReadyAndKeepsOneRoutinePerSlot) {
    auto& a = app();
    engine::GameObject& screen = engine.createObject("Screen");
    auto& owner = screen.addComponent<engine::Behaviour>();
    auto& button = screen.createChild("FreeGold").addComponent<engine::Button>();
    a.StartCheckAD(owner, Constant::ADKeyType::PopupShopFreeGold, nullptr, &button);
    // Asked for twice with the same key. Once the owner is inactive, no watcher for that key may
    // be left running.
    a.StartCheckAD(owner, Constant::ADKeyType::PopupShopFreeGold, nullptr, &button);
    // The button is disabled by the call itself, before any frame, so it cannot be pressed while
    // no ad is ready.
    EXPECT_FALSE(button.interactable());
    frames(2);
    EXPECT_FALSE(button.interactable());
    ads->showable = true;
    frames(1);
    EXPECT_TRUE(button.interactable());
    EXPECT_TRUE(a.IsCheckADRunning(Constant::ADKeyType::PopupShopFreeGold));
    screen.setActive(false);  // the owner goes away: the routine ends
    frames(1);
    EXPECT_FALSE(a.IsCheckADRunning(Constant::ADKeyType::PopupShopFreeGold));
}

// The country code is put in upper case, so "kr" becomes "KR" and "Us" becomes "US". The system
// language wins when there is one: Japanese stands although the helper says "fa". Without it the
// helper's code is mapped, and an unknown one such as "xx" becomes English.
TEST_F(FlowFixture, CountryAndLanguageCodesFallBack) {
    struct Case {
        std::string country;
        std::optional<IDeviceInfo::SystemLanguage> system;
        std::string helper;
        std::string wantCountry;
        IDeviceInfo::SystemLanguage wantLanguage;
    };
    using L = IDeviceInfo::SystemLanguage;
    for (const Case& c : {Case{"", std::nullopt, "fa", "AA", L::Persian}, Case{"kr", std::nullopt, "hi", "KR", L::Hindi},
                          Case{"Us", std::nullopt, "xx", "US", L::English}, Case{"jp", L::Japanese, "fa", "JP", L::Japanese}}) {
        AppServices services;
        services.Device = std::make_shared<FixedDeviceInfo>(c.country, c.system, c.helper);
        // Configured afresh for each case, so the manager answers from that case's device.
        ApplicationManager::Configure(services, {});
        EXPECT_EQ(ApplicationManager::Instance().GetCountryCode(), c.wantCountry);
        EXPECT_EQ(ApplicationManager::GetLanguageCode(), c.wantLanguage) << c.helper;
    }
}

// Sets up an exit panel and a shop popup, with a pause hook that writes to the journal, so each
// test can see which of the possible actions one key press caused.
class BackKeyTest : public FlowFixture {
protected:
    SceneInstanceManager* r = nullptr;
    void SetUp() override {
        FlowFixture::SetUp();
        hooks.OnClickPauseBtn = [this] { journal.push_back("pause button"); };
        r = &registry({"TheUIExitPanel", "Shop"});
        popupOn("Scene/TheUIExitPanel");
        popupOn("Scene/Shop");
        app();
    }
    void back() {
        // The key is only posted here; the frame that follows handles it.
        engine.input().backKey();
        frames(1);
    }
    void enter(SceneStateEnum s) {
        SceneChangeStateMessage m;
        m.TheSceneState = s;
        m.NeedCheckAds = false;
        SceneStateManager::Instance().SendMessage(m);
    }
};

// One press does one thing. The first closes the shop without opening the exit panel, the second
// finds no popup and opens the panel, and the third closes the panel, which is now the top popup
// itself.
TEST_F(BackKeyTest, InMainTheBackKeyClosesTheTopPopupThenOpensTheExitPanel) {
    enter(SceneStateEnum::Main);
    r->ActivateAndOpen("Shop");
    back();
    EXPECT_FALSE(r->Get("Shop")->activeSelf());
    EXPECT_FALSE(r->Get("TheUIExitPanel")->activeSelf());
    back();
    EXPECT_TRUE(r->Get("TheUIExitPanel")->activeSelf());
    back();
    EXPECT_FALSE(r->Get("TheUIExitPanel")->activeSelf());
}

// With no popup open in Game, the press goes to the pause hook exactly once and must not bring up
// the exit panel.
TEST_F(BackKeyTest, InGameTheBackKeyRunsThePauseButton) {
    enter(SceneStateEnum::Game);
    back();
    EXPECT_EQ(journal, std::vector<std::string>{"pause button"});
    EXPECT_FALSE(r->Get("TheUIExitPanel")->activeSelf());
}

// The same press in Main would open the exit panel if the blocker were not held.
TEST_F(BackKeyTest, WhileInputIsBlockedTheBackKeyDoesNothing) {
    enter(SceneStateEnum::Main);
    ApplicationManager::Instance().SetPreventEmpty(true);
    back();
    EXPECT_FALSE(r->Get("TheUIExitPanel")->activeSelf());
}
