/*
 * Drives skeleton animation tracks by hand and checks timing, event order, queueing and looping,
 * then checks the simple shape view that shows the running animation. The track tests call tick()
 * with chosen steps, so the expected times can be worked out from the clip lengths. Handlers
 * append lines to a log, which turns the order of callbacks into something that can be compared.
 * The pause test and the view test run engine frames instead, because time scale and drawing
 * depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonShapeView.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The rescue character: a failed run once, then idles queued after it.
std::shared_ptr<const SkeletonData> character() {
    // An animation is either a bare length in seconds or an object with length and events. idle_01
    // needs the long form for its "blink" at 0.5 s.
    return SkeletonData::fromJson(nlohmann::json::parse(R"({
        "animations": {"Rescue/rescue_jail_clear_01": 2.0, "idle_01": {"duration": 1.0, "events": [{"time": 0.5, "name": "blink"}]},
                       "clear_idle_01": 0.8},
        "skins": {"001": {"body": "#FFC83D"}, "002": {"body": "#4DA3FF"}}, "defaultSkin": "001"})"));
}

// Supplies an initialized skeleton on an object of its own, with every callback written to one log
// so that the order across kinds of callback is visible.
class SkeletonAnimationTest : public engine::testing::UiScene {
protected:
    SkeletonAnimation* skel = nullptr;
    std::vector<std::string> log;
    // The base set-up comes first because the skeleton is added to an object made by its engine.
    // Nothing is playing yet when the handlers are added, so no start is missed.
    void SetUp() override {
        UiScene::SetUp();
        skel = &engine.createObject("Character").addComponent<SkeletonAnimation>();
        // Asks for "002" although the data names "001" as default, so the skin check proves that
        // the argument wins.
        skel->initialize(character(), "002");
        skel->onStart.add([this](const SkeletonTrackEntry& e) { log.push_back("start " + e.animation); });
        skel->onComplete.add([this](const SkeletonTrackEntry& e) { log.push_back("complete " + e.animation); });
        skel->onEnd.add([this](const SkeletonTrackEntry& e) { log.push_back("end " + e.animation); });
        skel->onEvent.add([this](const SkeletonTrackEntry&, const std::string& n) { log.push_back("event " + n); });
    }
};

TEST_F(SkeletonAnimationTest, AOneShotThenItsQueueInOrderWithEvents) {
    EXPECT_EQ(skel->skin(), "002");
    skel->setAnimation(0, "Rescue/rescue_jail_clear_01", false);
    skel->addAnimation(0, "idle_01", false);
    skel->addAnimation(0, "clear_idle_01", false);
    skel->addAnimation(0, "idle_01", true);
    // Four animations were given, but the first is already playing and is not counted as queued.
    EXPECT_EQ(skel->queued(0), 3u);
    for (int i = 0; i < 100; ++i) skel->tick(0.05f);  // 5 s
    // The one-shots end at 2, 3 and 3.8 s; the looping idle then blinks at 4.3 and completes at 4.8.
    const std::vector<std::string> want = {
        "start Rescue/rescue_jail_clear_01", "complete Rescue/rescue_jail_clear_01", "end Rescue/rescue_jail_clear_01",
        "start idle_01", "event blink", "complete idle_01", "end idle_01",
        "start clear_idle_01", "complete clear_idle_01", "end clear_idle_01",
        "start idle_01", "event blink", "complete idle_01"};
    // Each one-shot completes, then ends, and only then does the next one start. The last idle has
    // no "end" because a loop stays current after completing a round.
    EXPECT_EQ(log, want);
    EXPECT_EQ(skel->currentName(0), "idle_01");
    EXPECT_TRUE(skel->current(0)->loop);
    // Of the 5 s, 3.8 s went to the one-shots. The remaining 1.2 s is one full round of 1 s plus
    // 0.2 s.
    EXPECT_NEAR(skel->current(0)->animationTime(), 0.2f, 1e-3);
}

TEST_F(SkeletonAnimationTest, LoopsCompleteEveryRoundAndAOneShotHoldsItsEnd) {
    skel->setAnimation(0, "clear_idle_01", true);
    skel->tick(2.0f);  // 0.8 s a round: two ends passed in one step
    // 2.0 s is 2.5 rounds of 0.8 s, so two completions are counted from a single tick and 0.4 s of
    // the third round remains.
    EXPECT_EQ(skel->current(0)->completions, 2);
    EXPECT_NEAR(skel->current(0)->animationTime(), 0.4f, 1e-4);
    skel->setAnimation(0, "clear_idle_01", false);
    skel->tick(5.0f);
    // A one-shot completes once however far the tick overshoots. Its time stops at its length, 0.8
    // s, and it remains the current entry since nothing is queued.
    EXPECT_EQ(skel->current(0)->completions, 1);
    EXPECT_FLOAT_EQ(skel->current(0)->animationTime(), 0.8f);
    EXPECT_EQ(skel->currentName(0), "clear_idle_01");
}

// Covers delays in the queue, independent tracks, requests with unknown names, and clearing a
// track or an attachment.
TEST_F(SkeletonAnimationTest, QueuedDelaysTracksAndRefusals) {
    skel->setAnimation(0, "clear_idle_01", false);
    skel->addAnimation(0, "idle_01", true, 0.5f);  // half a second after the end
    skel->setAnimation(1, "idle_01", true);          // a second track runs on its own
    // The switch is due at 0.8 + 0.5 = 1.3 s, so at 1.2 s the old animation must still be current.
    skel->tick(1.2f);
    EXPECT_EQ(skel->currentName(0), "clear_idle_01");
    skel->tick(0.2f);
    EXPECT_EQ(skel->currentName(0), "idle_01");
    // The track is now at 1.4 s. The 0.1 s past the switch is credited to the new entry, so no
    // time is lost at the change.
    EXPECT_NEAR(skel->current(0)->trackTime, 0.1f, 1e-4);
    EXPECT_EQ(skel->currentName(1), "idle_01");

    LogCapture logs;
    // An unknown name gives a null entry and a log message, so callers that use the returned
    // pointer must check it.
    EXPECT_EQ(skel->setAnimation(0, "dance_99", true), nullptr);
    EXPECT_TRUE(logs.contains("has no animation \"dance_99\""));
    EXPECT_EQ(skel->currentName(0), "idle_01") << "a refused animation leaves the track as it was";
    // An unknown skin is refused with false and the skin in use stays.
    EXPECT_FALSE(skel->setSkin("999"));
    EXPECT_EQ(skel->skin(), "002");
    EXPECT_TRUE(skel->setSkin("001"));

    skel->clearTrack(0);
    // A cleared track has no entry, so current() gives null and currentName() an empty string
    // instead of the last name.
    EXPECT_EQ(skel->current(0), nullptr);
    EXPECT_EQ(skel->currentName(0), "");
    skel->setAttachment("Head", "hat");
    EXPECT_EQ(skel->attachment("Head"), "hat");
    // Setting an empty name removes the attachment, and reading the slot then gives an empty
    // string.
    skel->setAttachment("Head", "");
    EXPECT_EQ(skel->attachment("Head"), "");
}

// With the time scale at zero, frames pass but the track must not move until the skeleton is
// switched to unscaled time.
TEST_F(SkeletonAnimationTest, PausedGameTimeHoldsAScaledSkeleton) {
    skel->setAnimation(0, "idle_01", true);
    engine.setTimeScale(0.0f);
    frame(10);
    EXPECT_FLOAT_EQ(skel->current(0)->trackTime, 0.0f);
    skel->updateMode = SkeletonAnimation::UpdateMode::Unscaled;
    frame(10);
    EXPECT_GT(skel->current(0)->trackTime, 0.0f);
    engine.setTimeScale(1.0f);
}

class SkeletonShapeViewTest : public engine::testing::UiScene {};

TEST_F(SkeletonShapeViewTest, TheCharacterShowsWhichAnimationRuns) {
    struct Case {
        const char* animation;
        SkeletonShapeView::Pose pose;
    };
    // clear_idle_01 contains both words and must count as Clear, so the clear test has to win over
    // idle. A name that fits no pose gives Other, and an empty one gives None.
    const Case cases[] = {{"idle_01", SkeletonShapeView::Pose::Idle}, {"run_01", SkeletonShapeView::Pose::Run},
                          {"shoot_01", SkeletonShapeView::Pose::Shoot}, {"clear_idle_01", SkeletonShapeView::Pose::Clear},
                          {"Rescue/rescue_jail_failed_01", SkeletonShapeView::Pose::Other}, {"", SkeletonShapeView::Pose::None}};
    for (const Case& c : cases) EXPECT_EQ(SkeletonShapeView::poseOf(c.animation), c.pose) << c.animation;

    ComponentRegistry registry;
    registerAnimComponents(registry);
    GameObject& root = canvas("Canvas");
    GameObject& mascot = box(root, "TheSkel", 300, 200, 120, 120);
    // The skeleton is added before the view on the same object. No "skeleton" prop is given, so
    // these names come from the built-in default data, not from character().
    registry.create("SkeletonAnimation", mascot, nlohmann::json{{"skin", "002"}, {"animation", "idle_01"}, {"loop", true}});
    registry.create("SkeletonShapeView", mascot, nlohmann::json{{"showAnimationName", true}});
    frame();
    auto* view = mascot.getComponent<SkeletonShapeView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pose(), SkeletonShapeView::Pose::Idle);
    // The body and caption are child objects the view has made by itself; the scene data mentions
    // neither of them.
    ASSERT_NE(mascot.find("ShapeBody"), nullptr);
    EXPECT_EQ(mascot.find("ShapeCaption")->getComponent<Text>()->text(), "idle_01");
    // Dressed in skin 002's body colour.
    EXPECT_NEAR(mascot.find("ShapeBody")->getComponent<Image>()->color().b, 0xFF / 255.0f, 1e-3);
    // The body stands on the rectangle's lower edge and stays inside it.
    const Rect body = RectTransform::of(*mascot.find("ShapeBody")).referenceRect();
    // The box starts at y = 200 and is 120 high, so the body has to lie between 200 and 320.
    EXPECT_GE(body.y, 200.0f);
    EXPECT_LE(body.y + body.height, 320.0f);

    auto* skel = mascot.getComponent<SkeletonAnimation>();
    // The view is not told about the change. It has to pick up the new animation from the skeleton
    // while frames run.
    skel->setAnimation(0, "run_01", true);
    frame(10);
    EXPECT_EQ(view->pose(), SkeletonShapeView::Pose::Run);
    EXPECT_EQ(mascot.find("ShapeCaption")->getComponent<Text>()->text(), "run_01");
    EXPECT_NE(mascot.find("ShapeBody")->transform().localRotation(), 0.0f) << "running leans forward";
}

// Wrong names in component data throw at creation, whereas the same mistakes made later through
// setAnimation or setSkin are only refused.
TEST_F(SkeletonShapeViewTest, SceneDataIsChecked) {
    ComponentRegistry registry;
    registerAnimComponents(registry);
    GameObject& go = engine.createObject("Bad");
    EXPECT_THROW(registry.create("SkeletonAnimation", go, nlohmann::json{{"animation", "dance_99"}}), std::exception);
    EXPECT_THROW(registry.create("SkeletonAnimation", go, nlohmann::json{{"skin", "999"}}), std::exception);
    EXPECT_THROW(registry.create("SkeletonAnimation", go, nlohmann::json{{"skeleton", "Char/char_001"}}), std::exception);
}

}  // namespace

// A sequence waits on its own entry: the entry's completion comes at each loop end of that
// entry only (at its own speed), and its handlers go with it when it is replaced.
TEST_F(SkeletonAnimationTest, AnEntryTellsItsOwnCompletionsAtItsOwnSpeed) {
    std::vector<std::string> mine;
    SkeletonTrackEntry* run = skel->setAnimation(0, "idle_01", true);
    ASSERT_NE(run, nullptr);
    // Only this entry is sped up: 14 ticks of 0.05 s are 0.7 s, which become 2.1 s of animation
    // and so two ends of the 1 s loop.
    run->timeScale = 3.0f;
    // The counter has already been raised when the handler runs, so the first call reports 1 and
    // not 0.
    run->onComplete.add([&](const SkeletonTrackEntry& e) { mine.push_back("complete " + std::to_string(e.completions)); });
    run->onEnd.add([&](const SkeletonTrackEntry& e) { mine.push_back("end " + e.animation); });
    for (int i = 0; i < 14; ++i) skel->tick(0.05f);  // 0.7 s at three times: two loops of 1 s
    EXPECT_EQ(mine, (std::vector<std::string>{"complete 1", "complete 2"}));

    // The next entry's completions are not the old entry's business.
    SkeletonTrackEntry* clear = skel->setAnimation(0, "clear_idle_01", true);
    ASSERT_NE(clear, nullptr);
    int clearCompletions = 0;
    clear->onComplete.add([&](const SkeletonTrackEntry&) { ++clearCompletions; });
    for (int i = 0; i < 20; ++i) skel->tick(0.05f);  // 1 s: one loop of 0.8 s
    // Replacing the entry adds its "end" and nothing more. A "complete 3" here would mean that the
    // old handlers also heard the new entry's loops.
    EXPECT_EQ(mine, (std::vector<std::string>{"complete 1", "complete 2", "end idle_01"}));
    EXPECT_EQ(clearCompletions, 1);
    // The new entry counts from zero: 1 s at normal speed passes the end at 0.8 s once, and the
    // next would come at 1.6 s.
    EXPECT_EQ(skel->current(0)->completions, 1);
}
