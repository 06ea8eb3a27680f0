/*
 * Checks the tween routines by stepping frames and comparing the values they report. A tween runs
 * as a routine on the owner behaviour, reports a value at once when started, then one for each
 * frame, and calls its complete callback at the end. The tests cover game time against real time,
 * the forms without a complete callback, condition-driven tweens and a tween cut short by hiding
 * its owner.
 */
#include <vector>

#include "FrameworkFixture.h"
#include "engine/Behaviour.h"
#include "framework/tween/pTween.h"

namespace {

class TweenTest : public FrameworkFixture {
protected:
    engine::Behaviour* owner = nullptr;
    std::vector<float> values;
    std::vector<float> done;

    void SetUp() override {
        FrameworkFixture::SetUp();
        // The routines belong to this behaviour, so hiding its object stops them.
        owner = &object("Owner").addComponent<engine::Behaviour>();
    }
    pTween::ValueCallback onValue() {
        return [this](float v) { values.push_back(v); };
    }
    pTween::ValueCallback onDone() {
        return [this](float v) { done.push_back(v); };
    }
};

TEST_F(TweenTest, ToStepsOnGameTimeAndCompletesOneFrameAfterTheEnd) {
    engine.setTimeScale(2.5f);  // 0.1 s frames make 0.25 s of game time
    owner->startRoutine(pTween::To(1.0f, 0.0f, 10.0f, onValue(), onDone()));
    // The start value arrives inside startRoutine, before a frame has run.
    EXPECT_EQ(values, (std::vector<float>{0.0f}));
    frames(4, 0.1f);
    EXPECT_EQ(values, (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_TRUE(done.empty());
    frames(1, 0.1f);
    EXPECT_EQ(done, (std::vector<float>{10.0f}));
    // Further frames must bring no more values once the tween is complete.
    frames(2, 0.1f);
    EXPECT_EQ(values.size(), 5u);
}

// The callback takes the place of the missing complete callback, so it is called once more with 8.
TEST_F(TweenTest, WithoutCompleteTheCallbackGetsTheEndValueTwice) {
    owner->startRoutine(pTween::To(0.2f, 4.0f, 8.0f, onValue()));
    frames(5, 0.1f);
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values.back(), 8.0f);
    EXPECT_EQ(values[values.size() - 2], 8.0f);
}

TEST_F(TweenTest, GameTimeTweenWaitsAtTimeScaleZeroRealtimeTweenDoesNot) {
    engine.setTimeScale(0.0f);
    std::vector<float> real;
    std::vector<float> realDone;
    owner->startRoutine(pTween::To(0.3f, 1.0f, 2.0f, onValue(), onDone()));
    owner->startRoutine(pTween::RealtimeTo(
        0.3f, [&](float v) { real.push_back(v); }, [&](float v) { realDone.push_back(v); }));
    frames(10, 0.1f);
    EXPECT_TRUE(done.empty());
    for (float v : values) EXPECT_EQ(v, 1.0f) << "game time stands still";
    // 0.3 s in steps of 0.1 s gives the values at 0, 1/3, 2/3 and 1.
    ASSERT_EQ(real.size(), 4u);
    EXPECT_EQ(real.front(), 0.0f) << "the three-argument form runs from 0";
    EXPECT_NEAR(real[1], 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(real.back(), 1.0f);
    EXPECT_EQ(realDone, (std::vector<float>{1.0f}));
    engine.setTimeScale(1.0f);
    // 0.5 s covers the 0.3 s tween and the extra frame before it completes.
    frames(5, 0.1f);
    EXPECT_EQ(done, (std::vector<float>{2.0f}));
}

TEST_F(TweenTest, WhileReportsElapsedGameTimeAndCompletesWhenTheConditionFails) {
    int left = 3;
    std::vector<float> each;
    // The condition holds for left at 3, 2 and 1, which reports 0, 0.1 and 0.2 s; the fourth test
    // fails and completes with 0.3 s.
    owner->startRoutine(pTween::While([&] { return left-- > 0; }, [&](float e) { each.push_back(e); },
                                      onDone()));
    frames(5, 0.1f);
    ASSERT_EQ(each.size(), 3u);
    EXPECT_EQ(each[0], 0.0f);
    EXPECT_NEAR(each[2], 0.2f, 1e-6f);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NEAR(done[0], 0.3f, 1e-6f);
}

TEST_F(TweenTest, WhileFalseAtOnceCompletesInsideTheStart) {
    owner->startRoutine(pTween::While([] { return false; }, onValue(), onDone()));
    EXPECT_EQ(done, (std::vector<float>{0.0f}));
    EXPECT_TRUE(values.empty());
    owner->startRoutine(pTween::While([] { return false; }, onValue()));
    EXPECT_EQ(values, (std::vector<float>{0.0f})) << "no complete: the callback is told";
    // With neither callback there is nobody to tell, and the routine is over when startRoutine
    // returns.
    auto silent = owner->startRoutine(pTween::While([] { return false; }));
    EXPECT_FALSE(silent.isRunning());
}

TEST_F(TweenTest, HidingTheOwnerStopsTheTweenBeforeItsComplete) {
    owner->startRoutine(pTween::To(0.5f, onValue(), onDone()));
    frames(2, 0.1f);
    owner->gameObject().setActive(false);
    owner->gameObject().setActive(true);
    frames(10, 0.1f);
    EXPECT_TRUE(done.empty());
    // The start value and two frames make three; showing the owner again does not resume the
    // tween.
    EXPECT_EQ(values.size(), 3u);
}

}  // namespace
