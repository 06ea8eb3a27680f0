/*
 * Feeds pointer, key and application events into the engine's input queue and checks how
 * successive frames use them up. Events wait until engine.step() runs; a frame takes as many as it
 * can show without hiding a press or a release, and leaves the rest queued. Tests therefore push
 * first, call frame(), and then read the state for that one frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Writes into a vector owned by the test, which has to live as long as the probe can still be
// called.
struct PauseProbe : Behaviour {
    std::vector<bool>* seen;
    explicit PauseProbe(std::vector<bool>* s) : seen(s) {}
    void onAppPause(bool p) override { seen->push_back(p); }
};

class InputQueueTest : public ::testing::Test {
protected:
    Engine engine;
    // Bound to the engine above, so engine must stay declared first.
    Input& input = engine.input();
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
    }
    void frame() { engine.step(1.0f / 60.0f); }
};

TEST_F(InputQueueTest, QuickTapSpreadsOverTwoFrames) {
    input.pointerDown({100, 100}, PointerSpace::Reference);
    input.pointerMove({110, 100}, PointerSpace::Reference);
    input.pointerUp({120, 100}, PointerSpace::Reference);
    input.pointerDown({300, 300}, PointerSpace::Reference);
    frame();
    EXPECT_TRUE(input.pointer().downThisFrame);
    EXPECT_EQ(input.pointer().position, (Vector2{110, 100}));  // moves fold into the frame
    // The release was held back from the first frame, where it would have hidden the press. The
    // second press waits in turn for the third frame.
    frame();
    EXPECT_TRUE(input.pointer().upThisFrame);
    EXPECT_FALSE(input.pointer().held);
    EXPECT_EQ(input.pointer().position, (Vector2{120, 100}));
    frame();
    EXPECT_TRUE(input.pointer().downThisFrame);
    EXPECT_EQ(input.pointer().pressPosition, (Vector2{300, 300}));
    EXPECT_EQ(input.queued(), 0u);
}

TEST_F(InputQueueTest, BackKeyCountsOncePerFrameAndNothingIsLost) {
    input.backKey();
    input.backKey();
    frame();
    EXPECT_TRUE(input.backPressed());
    frame();
    EXPECT_TRUE(input.backPressed());
    // With both presses used up, the flag must fall again by itself.
    frame();
    EXPECT_FALSE(input.backPressed());
}

TEST_F(InputQueueTest, StrayReleaseAndDoubleDownAreHarmless) {
    input.pointerUp({5, 5}, PointerSpace::Reference);
    frame();
    EXPECT_FALSE(input.pointer().upThisFrame);
    input.pointerDown({10, 10}, PointerSpace::Reference);
    frame();
    input.pointerDown({20, 10}, PointerSpace::Reference);  // no up between: a move
    frame();
    EXPECT_FALSE(input.pointer().downThisFrame);
    EXPECT_EQ(input.pointer().phase, PointerState::Phase::Moved);
}

TEST_F(InputQueueTest, ScreenPositionsMapIntoTheLetterboxedLayout) {
    // The layout is 720 by 1280, so the scale is 1080 / 720 = 1.5 and the used height 1920,
    // leaving bars of 240. The touch maps to 540 / 1.5 = 360 and (1200 - 240) / 1.5 = 640.
    engine.screen().setSize(1080, 2400);  // taller than 9:16: bars above and below
    input.pointerDown({540, 1200});
    frame();
    EXPECT_NEAR(input.pointer().position.x, 360, 1e-3);
    EXPECT_NEAR(input.pointer().position.y, 640, 1e-3);
    EXPECT_EQ(input.pointer().screenPosition, (Vector2{540, 1200}));
}

TEST_F(InputQueueTest, PauseResumeAndQuitReachTheEngine) {
    std::vector<bool> seen;
    engine.createObject("probe").addComponent<PauseProbe>(&seen);
    input.push(InputEvent::of(InputEvent::Kind::AppPause));
    input.push(InputEvent::of(InputEvent::Kind::AppResume));
    // Unlike a press and its release, both events are delivered in one frame, and in order.
    frame();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.quitRequested());
    input.push(InputEvent::of(InputEvent::Kind::Quit));
    frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
