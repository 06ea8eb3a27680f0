/*
 * Checks the animator, a state machine that is built from JSON and moved on by tick() or by the
 * engine's frame step. A tick takes transitions whose trigger or conditions hold, plays the state
 * and passes leftover time to the next one; a transition with a duration becomes a fade in which
 * both states are reported. States are identified by hashes of their names, and their tracks
 * produce a pose that combines with those of parent objects. Most tests share one panel controller
 * and call tick() themselves so that the times are exact. The last test feeds broken data and
 * expects an error that names the fault.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/base/Log.h"

using namespace engine;
using nlohmann::json;

namespace {

// A pop-up's animator: hidden, then an open animation that settles into a loop, and back.
const json kPanel = json::parse(R"({
  "parameters": [{"name": "Count", "type": "int", "default": 1}, {"name": "Lit", "type": "bool"}],
  "default": "Closed",
  "states": [
    {"name": "Closed", "length": 1, "loop": true, "tracks": {"alpha": [[0, 0]]}},
    {"name": "Open", "length": 0.5, "next": "Opened", "tracks": {"alpha": [[0, 0], [0.5, 1]]}},
    {"name": "Opened", "length": 1, "loop": true},
    {"name": "Close", "length": 0.5, "next": "Closed"},
    {"name": "Many", "length": 1}
  ],
  "transitions": [
    {"trigger": "Open", "to": "Open", "toSelf": false},
    {"trigger": "Close", "from": ["Open", "Opened"], "to": "Close", "duration": 0.2, "name": "Hide"},
    {"from": "Opened", "to": "Many", "conditions": [{"param": "Count", "op": "greater", "value": 2}]}
  ]
})");

class AnimatorTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* go = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
        go = &engine.createObject("Panel");
        anim = &go->addComponent<Animator>(AnimatorController::fromJson(kPanel));
    }
    // During a fade this is still the state being left; the one being entered is found through
    // nextStateInfo().
    int current() const { return anim->currentStateInfo(0).shortNameHash; }
    static int h(const char* s) { return Animator::StringToHash(s); }
};

TEST(AnimatorHash, IsXxHash32SeedZeroOfUtf8) {
    // Values computed with a separate implementation of the published algorithm.
    const std::pair<const char*, int> table[] = {
        {"", 0x02CC5D05},
        {"Open", -1110219542},
        {"Close", 2099297111},
        {"Base Layer.Get", -1124350395},
        {"Base Layer.ScoreTextInst_Open", 2134800949},
        {"Count", -809052537},
        {"Nobody inspects the spammish repetition", -500614353},
        {"\xED\x95\x9C\xEA\xB8\x80", 626617559},  // two Hangul syllables in UTF-8
    };
    for (auto& [name, hash] : table) EXPECT_EQ(Animator::StringToHash(name), hash) << name;
}

TEST_F(AnimatorTest, TriggerMovesAndCompletedStateAdvancesToNext) {
    EXPECT_EQ(current(), h("Closed"));
    // The full path puts the layer name in front of the state name, so it hashes differently from
    // the short name.
    EXPECT_EQ(anim->currentStateInfo().fullPathHash, h("Base Layer.Closed"));
    anim->setTrigger("Open");
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Open"));
    // The trigger is taken before time is spent, so the whole 0.1 s is played in Open: 0.1 / 0.5 =
    // 0.2.
    EXPECT_FLOAT_EQ(anim->currentStateInfo().normalizedTime, 0.2f);
    EXPECT_FALSE(anim->isTriggerSet(h("Open"))) << "a taken transition consumes its trigger";
    anim->tick(0.45f);  // 0.55 s into a 0.5 s state: on to Opened with the 0.05 s left over
    EXPECT_EQ(current(), h("Opened"));
    EXPECT_NEAR(anim->currentStateInfo().normalizedTime, 0.05f, 1e-5f);
    anim->setTrigger("Open");  // any-state transition that may not restart its own target
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Open"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionTakesIt) {
    anim->setTrigger("Open");
    // Withdrawn before a tick could see it, so the next tick has nothing to act on.
    anim->resetTrigger("Open");
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Closed"));
    anim->setTrigger("Close");  // nothing leaves Closed on Close
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Closed"));
    EXPECT_TRUE(anim->isTriggerSet(h("Close")));
    // The Close trigger from above is still waiting. The first tick moves to Open, and the second
    // finds a state that Close can leave and starts the fade.
    anim->setTrigger("Open");
    anim->tick(0.1f);
    anim->tick(0.1f);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(anim->nextStateInfo().shortNameHash, h("Close"));
    EXPECT_FALSE(anim->isTriggerSet(h("Close")));
}

TEST_F(AnimatorTest, CrossFadeReportsNextStateUntilItEnds) {
    anim->play("Opened");
    anim->setTrigger("Close");
    // The fade lasts 0.2 s, so this tick takes it halfway and the panel still counts as Opened.
    anim->tick(0.1f);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_EQ(current(), h("Opened"));
    EXPECT_EQ(anim->nextStateInfo().fullPathHash, h("Base Layer.Close"));
    AnimatorTransitionInfo t = anim->transitionInfo();
    EXPECT_TRUE(t.isName("Hide"));
    // A transition answers to its own name and to the path of its two states. Although the data
    // lists both Open and Opened as sources, the path holds just the one it really left.
    EXPECT_TRUE(t.isName("Base Layer.Opened -> Base Layer.Close"));
    EXPECT_FALSE(t.isName("Base Layer.Open -> Base Layer.Close"));
    EXPECT_NEAR(t.normalizedTime, 0.5f, 1e-5f);
    anim->tick(0.1f);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_EQ(current(), h("Close"));
    // Close has been playing since the fade began: 0.2 s of its 0.5 s is 0.4.
    EXPECT_NEAR(anim->currentStateInfo().normalizedTime, 0.4f, 1e-5f) << "the target played during the fade";
    EXPECT_FALSE(anim->nextStateInfo().valid());
}

TEST_F(AnimatorTest, TimedMoveToNextAndZeroLengthLoopsEndTheTick) {
    json data = json::parse(R"({"states": [
        {"name": "Intro", "length": 1, "next": "Idle", "nextDuration": 0.5},
        {"name": "Idle", "length": 2, "loop": true},
        {"name": "Ping", "length": 0, "next": "Pong"},
        {"name": "Pong", "length": 0, "next": "Ping"}]})");
    // The data names no default, so the first state, Intro, is where it starts.
    Animator& a = go->addComponent<Animator>(AnimatorController::fromJson(data));
    // Intro ends after 1 s, and the other 0.25 s goes into the fade of 0.5 s. The next tick of 0.5
    // s is more than enough to finish it.
    a.tick(1.25f);
    EXPECT_TRUE(a.isInTransition());
    EXPECT_TRUE(a.currentStateInfo().isName("Intro"));
    EXPECT_TRUE(a.currentStateInfo().complete());
    EXPECT_TRUE(a.nextStateInfo().isName("Base Layer.Idle"));
    EXPECT_TRUE(a.transitionInfo().isName("Base Layer.Intro -> Base Layer.Idle"));
    a.tick(0.5f);
    EXPECT_FALSE(a.isInTransition());
    EXPECT_TRUE(a.currentStateInfo().isName("Idle"));
    a.play("Ping");
    // Two states of length 0 that lead to each other use up no time, so without a limit this tick
    // would never return. Where it stops is left open, and either state passes.
    a.tick(0.1f);  // bounces a bounded number of times, then the frame goes on
    EXPECT_TRUE(a.currentStateInfo().isName("Ping") || a.currentStateInfo().isName("Pong"));
}

TEST_F(AnimatorTest, ParameterConditionsAndPlayAtNormalisedTime) {
    // A state can be played by the hash of its full path as well as by name. The last argument is
    // the starting point as a share of the length.
    anim->play(h("Base Layer.Opened"), 0, 0.5f);
    EXPECT_FLOAT_EQ(anim->currentStateInfo().normalizedTime, 0.5f);
    EXPECT_EQ(anim->getInteger("Count"), 1);
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Opened"));
    // The transition needs Count greater than 2 and has no trigger, so the default of 1 held it
    // back and 3 lets the next tick take it.
    anim->setInteger("Count", 3);
    anim->tick(0.1f);
    EXPECT_EQ(current(), h("Many"));
    EXPECT_FALSE(anim->getBool("Lit"));
    anim->setBool("Lit", true);
    EXPECT_TRUE(anim->getBool("Lit"));
    anim->tick(2.0f);  // a non-looping state without "next" stays, its time running on
    EXPECT_EQ(current(), h("Many"));
    EXPECT_GT(anim->currentStateInfo().normalizedTime, 1.0f);

    LogCapture logs;
    // An unknown name is logged and leaves the current state as it was.
    anim->play("Nowhere");
    EXPECT_TRUE(logs.contains("no state"));
    EXPECT_EQ(current(), h("Many"));
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZero) {
    GameObject& other = engine.createObject("Other");
    Animator& real = other.addComponent<Animator>(AnimatorController::fromJson(kPanel));
    real.setUpdateMode(Animator::UpdateMode::Unscaled);
    anim->play("Opened");
    real.play("Opened");
    engine.setTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) engine.step(0.1f);
    EXPECT_FLOAT_EQ(anim->currentStateInfo().normalizedTime, 0.0f);
    // Three steps of 0.1 s in a state of 1 s give 0.3. At double speed one more step adds 0.2.
    EXPECT_NEAR(real.currentStateInfo().normalizedTime, 0.3f, 1e-5f);
    real.setSpeed(2.0f);
    engine.step(0.1f);
    EXPECT_NEAR(real.currentStateInfo().normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ShowingTheObjectAgainRestartsAtTheDefaultState) {
    anim->play("Opened");
    anim->setInteger("Count", 7);
    go->setActive(false);
    go->setActive(true);
    EXPECT_EQ(current(), h("Closed"));
    // Hiding the object drops parameter values too, so Count is back at its default and not at 7.
    EXPECT_EQ(anim->getInteger("Count"), 1);

    anim->setKeepStateOnDisable(true);
    anim->play("Opened");
    go->setActive(false);
    go->setActive(true);
    EXPECT_EQ(current(), h("Opened"));
}

TEST_F(AnimatorTest, PoseFollowsTracksAndComposesWithParents) {
    anim->setTrigger("Open");
    anim->tick(0.25f);
    EXPECT_NEAR(anim->pose().alpha, 0.5f, 1e-5f);
    GameObject& child = go->createChild("Label");
    // The child has no animator of its own at this point, so its combined pose is just the
    // parent's.
    EXPECT_NEAR(Animator::combinedPose(child).alpha, 0.5f, 1e-5f);
    json scaled = json::parse(R"({"states": [{"name": "Pulse", "length": 1, "loop": true,
        "tracks": {"scale": [[0, 1], [1, 3]], "offset": [[0, 0, 0], [1, 2, 4]]}}]})");
    Animator& inner = child.addComponent<Animator>(AnimatorController::fromJson(scaled));
    // Time 1.5 wraps to 0.5, where scale is halfway from 1 to 3 and y halfway from 0 to 4. This
    // animator has no alpha track, so the parent's 0.5 comes through unchanged.
    inner.tick(1.5f);  // looped: half way through its second run
    AnimatorPose p = Animator::combinedPose(child);
    EXPECT_NEAR(p.alpha, 0.5f, 1e-5f);
    EXPECT_NEAR(p.scale.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.offset.y, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, StatesSwitchTheirChildren) {
    json data = json::parse(R"({"states": [
        {"name": "Off", "activeChildren": {"Glow": false}},
        {"name": "On", "activeChildren": {"Glow": true}}],
      "transitions": [{"trigger": "On", "to": "On"}]})");
    GameObject& holder = engine.createObject("Holder");
    GameObject& glow = holder.createChild("Glow");
    Animator& a = holder.addComponent<Animator>(AnimatorController::fromJson(data));
    // The first state takes effect as soon as the component is added, before any tick.
    EXPECT_FALSE(glow.activeSelf());
    a.setTrigger("On");
    // A tick of zero length still evaluates transitions and applies what the new state switches.
    a.tick(0.0f);
    EXPECT_TRUE(glow.activeSelf());
}

TEST(AnimatorController, MalformedDataNamesTheFault) {
    // Each row pairs faulty data with a piece of the expected message. References to missing
    // states, key times that run backwards and a transition that nothing could set off are all
    // caught while loading, before an animator uses the data.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": []})", "non-empty \"states\""},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "listed twice"},
        {R"({"states": [{"name": "A", "next": "B"}]})", "no state \"B\""},
        {R"({"states": [{"name": "A", "length": -1}]})", "must not be negative"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})", "needs a \"trigger\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"trigger": "T", "to": "A", "from": ["X"]}]})", "no state \"X\""},
        {R"({"states": [{"name": "A", "tracks": {"tint": []}}]})", "unknown track \"tint\""},
        {R"({"states": [{"name": "A", "tracks": {"alpha": [[1, 0], [0, 1]]}}]})", "must rise"},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A"}]})", "unknown parameter type"},
    };
    for (auto& [text, expected] : cases) {
        try {
            AnimatorController::fromJson(json::parse(text));
            // Reached when loading returned normally, which means that the faulty data was taken.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
