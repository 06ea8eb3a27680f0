/*
 * Runs effect components inside a headless engine for a set number of frames, or calls their
 * stepping functions directly, then reads back positions, active flags and callback counts.
 * Several tests build their object inactive, fill in the component's public fields and only then
 * activate it, so the code that runs on enabling sees a finished setup. Where no frame is run
 * between a call and its check, the effect is expected within that call. The particle lead tests
 * share a small fixture that builds the rectangle and its leader.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrameworkFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/effects/AutoAnimatorDestroyer.h"
#include "framework/effects/AutoParticleDestroyer.h"
#include "framework/effects/MovePositionMixerBehaviour.h"
#include "framework/effects/MovePositionTrack.h"
#include "framework/effects/PositionEnableSetter.h"
#include "framework/effects/SafeAreaController.h"
#include "framework/effects/ScoreTextInst.h"
#include "framework/effects/UIButtonParticleLead.h"
#include "framework/helpers/AnimatorExt.h"
#include "framework/helpers/RectTransformExt.h"

using namespace Net::Orvane::Halcyx;
using engine::Animator;
using engine::GameObject;
using engine::Vector3;

namespace {

// Both states loop, so an animator leaves Show through the Fade trigger and not by reaching the
// end of a clip. The blend of 0.5 is long enough that one frame of 0.02 or one tick of 0.1 after
// the trigger is still inside the transition, which the tests rely on.
const nlohmann::json kEffect = nlohmann::json::parse(R"({
  "default": "Show",
  "states": [{"name": "Show", "length": 1, "loop": true}, {"name": "Gone", "length": 1, "loop": true}],
  "transitions": [{"trigger": "Fade", "to": "Gone", "duration": 0.5}]
})");

// Compares each axis with an absolute tolerance, since positions reached through dozens of 0.1 s
// steps carry rounding error.
void expectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

using EffectsTest = FrameworkFixture;

TEST_F(EffectsTest, AnimatorDestroyerHandsBackOnceTheWatchedStateIsLeft) {
    GameObject& go = object("ScoreText");
    go.setActive(false);
    Animator& anim = go.addComponent<Animator>(engine::AnimatorController::fromJson(kEffect));
    auto& d = go.addComponent<AutoAnimatorDestroyer>();
    // The hash covers the layer-qualified name, not the bare state name.
    d.FullNameStringHash = Animator::StringToHash("Base Layer.Show");
    int handedBack = 0;
    // Deactivating the object instead of destroying it lets the same component be activated again
    // for the second half of the test.
    d.DestroyAction = [&](AutoAnimatorDestroyer* who) {
        EXPECT_EQ(who, &d);
        ++handedBack;
        who->gameObject().setActive(false);
    };
    go.setActive(true);
    frames(5);
    EXPECT_EQ(handedBack, 0);
    anim.setTrigger("Fade");
    // Only 0.02 of the 0.5 blend has passed here, so the callback must come when the transition
    // starts, not when it finishes.
    frames(1);
    EXPECT_EQ(handedBack, 1) << "heading to another state counts as leaving";
    // No state in the controller has this name, so the watched state is already absent at the
    // first check after activation.
    d.FullNameStringHash = Animator::StringToHash("Base Layer.Elsewhere");
    go.setActive(true);
    frames(1);
    EXPECT_EQ(handedBack, 2) << "not in the state at the first check: ends at once";
}

// Show is the default state while Gone is watched, so the component finds its state left from the
// start. With no DestroyAction set, the object itself has to go, which is why the result is read
// through a weak reference and not through `go`.
TEST_F(EffectsTest, AnimatorDestroyerWithoutActionDestroysTheObject) {
    GameObject& go = object("Burst");
    go.addComponent<Animator>(engine::AnimatorController::fromJson(kEffect));
    auto& d = go.addComponent<AutoAnimatorDestroyer>();
    d.FullNameStringHash = Animator::StringToHash("Base Layer.Gone");
    engine::WeakRef<GameObject> ref(&go);
    frames(2);
    EXPECT_FALSE(ref.get());
}

// A system that does not play on awake has no particles, so it counts as finished from the start,
// yet the callback must wait for the second frame. This callback leaves the object active, so the
// three further frames show that it is not repeated.
TEST_F(EffectsTest, ParticleDestroyerHandsBackTwoFramesAfterADeadSystemIsShown) {
    GameObject& go = object("Sparks");
    go.setActive(false);
    engine::ParticleSystem::Settings quiet;
    quiet.playOnAwake = false;
    go.addComponent<engine::ParticleSystem>(quiet);
    auto& d = go.addComponent<AutoParticleDestroyer>();
    int handedBack = 0;
    d.DestroyAction = [&](AutoParticleDestroyer*) { ++handedBack; };
    go.setActive(true);
    frames(1);
    EXPECT_EQ(handedBack, 0);
    frames(1);
    EXPECT_EQ(handedBack, 1);
    frames(3);
    EXPECT_EQ(handedBack, 1);
}

// Three particles appear at time 0 and live 0.5 s, longer than the 0.2 s of emission. After 0.3 s
// emission is over but the particles are alive, so nothing may be handed back; after 0.8 s they
// have been dead for some frames.
TEST_F(EffectsTest, ParticleDestroyerWaitsForLiveParticles) {
    GameObject& go = object("Puff");
    engine::ParticleSystem::Settings once;
    once.loop = false;
    once.duration = 0.2f;
    once.lifetime = {0.5f, 0.5f};
    once.bursts = {{0.0f, 3}};
    go.addComponent<engine::ParticleSystem>(once);
    auto& d = go.addComponent<AutoParticleDestroyer>();
    int handedBack = 0;
    d.DestroyAction = [&](AutoParticleDestroyer*) { ++handedBack; };
    frames(3, 0.1f);
    EXPECT_EQ(handedBack, 0);
    frames(5, 0.1f);
    EXPECT_EQ(handedBack, 1);
}

TEST_F(EffectsTest, ScoreTextShowsItsValueOneFrameAfterInit) {
    GameObject& go = object("Score");
    go.setActive(false);
    auto& text = object("Label", &go).addComponent<engine::Text>();
    auto& score = go.addComponent<ScoreTextInst>();
    score.TheText = &text;
    // Both rounds use the same object, so the second also shows that activating it again hides a
    // text that the first round left enabled.
    const std::pair<bool, const char*> cases[] = {{true, "+120"}, {false, "120"}};
    for (auto [plus, shown] : cases) {
        go.setActive(true);
        EXPECT_FALSE(text.enabled());
        // The string is written at once, but the text component stays disabled until the next
        // frame has run.
        score.Init(120, plus);
        EXPECT_EQ(text.text(), shown);
        EXPECT_FALSE(text.enabled());
        frames(1);
        EXPECT_TRUE(text.enabled());
        go.setActive(false);
    }
}

TEST_F(EffectsTest, PositionSetterTakesTargetXYAndTheParentsZ) {
    GameObject& target = object("Target");
    target.transform().setPosition({3, 4, 5});
    GameObject& parent = object("Parent");
    parent.transform().setPosition({0, 0, 7});
    GameObject& child = object("Child", &parent);
    child.setActive(false);
    child.addComponent<PositionEnableSetter>().TargetTransform = &target;
    child.setActive(true);
    // No frame has run since activation, so the position is set while enabling: x and y come from
    // the target's (3, 4) and z from the parent's 7, not the target's 5.
    expectNear(child.transform().position(), {3, 4, 7});

    GameObject& root = object("Root");
    root.setActive(false);
    root.transform().setPosition({0, 0, 9});
    root.addComponent<PositionEnableSetter>().TargetTransform = &target;
    root.setActive(true);
    // Without a parent z becomes 0, replacing both the object's own 9 and the target's 5.
    expectNear(root.transform().position(), {3, 4, 0});
}

TEST_F(EffectsTest, SafeAreaSetsAnchorsToItsShareOfTheScreen) {
    GameObject& canvas = object("Canvas");
    auto& panel = engine::RectTransform::of(object("Panel", &canvas));
    GameObject& fitterObject = object("Fitter");
    fitterObject.setActive(false);
    auto& fitter = fitterObject.addComponent<SafeAreaController>();
    fitter.PanelRoots.emplace_back(&panel);
    engine.screen().setSize(1080, 1920);
    fitterObject.setActive(true);
    EXPECT_EQ(panel.anchorMin(), (engine::Vector2{0, 0}));
    EXPECT_EQ(panel.anchorMax(), (engine::Vector2{1, 1}));

    // The area is given as x, y, width and height in pixels, and the anchors are its edges divided
    // by the screen size: 96 / 1920 = 0.05 at the bottom and (96 + 1728) / 1920 = 0.95 at the top.
    fitter.ApplySafeArea({0, 96, 1080, 1728}, 1080, 1920);
    EXPECT_NEAR(panel.anchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(panel.anchorMax().y, 0.95f, 1e-6f);

    engine::LogCapture log;
    // A zero width would be a divisor, so the call has to keep the previous anchors and log one
    // message.
    fitter.ApplySafeArea({0, 0, 0, 0}, 0, 1920);
    EXPECT_NEAR(panel.anchorMax().y, 0.95f, 1e-6f) << "no screen width: left alone";
    EXPECT_EQ(log.count("safe area not applied"), 1);
}

// Both pointers refer to components owned by engine objects and stay null until `build` runs, so a
// test must call it before `at` or any use of `lead`.
class ParticleLeadTest : public FrameworkFixture {
protected:
    UIButtonParticleLead* lead = nullptr;
    engine::ParticleSystem* leader = nullptr;

    void build(float width, float height) {
        GameObject& button = object("Button");
        auto& rect = engine::RectTransform::of(button);
        rect.setSizeDelta({width, height});
        button.transform().setPosition({10, 20, 0});
        GameObject& holder = object("Lead");
        holder.setActive(false);
        GameObject& spark = object("Spark", &holder);
        spark.setActive(false);  // as laid out: shown once the lead starts
        leader = &spark.addComponent<engine::ParticleSystem>();
        lead = &holder.addComponent<UIButtonParticleLead>();
        lead->TargetParticles.emplace_back(leader);
        lead->TargetRTTrans = &rect;
        // Activation comes last, after the particle list and the rectangle are set, because it
        // already places the leader on its starting corner.
        holder.setActive(true);
    }
    Vector3 at() const { return leader->transform().position(); }
};

TEST_F(ParticleLeadTest, RunsClockwiseFromTheUpperLeftCorner) {
    build(2, 1);  // corners (9, 19.5) and (11, 20.5)
    expectNear(at(), {9, 20.5f, 0});
    lead->Advance(1.0f);
    expectNear(at(), {10, 20.5f, 0});
    lead->Advance(1.5f);  // past the upper-right corner, half-way down the right edge
    expectNear(at(), {11, 20.0f, 0});
    EXPECT_EQ(lead->RectState(), 1);
    lead->Advance(3.0f);  // bottom edge, then 0.5 up the left edge
    expectNear(at(), {9, 20.0f, 0});
    EXPECT_EQ(lead->RectState(), 3);
    lead->Advance(0.5f);
    expectNear(at(), {9, 20.5f, 0});
    EXPECT_EQ(lead->RectState(), 0);
}

TEST_F(ParticleLeadTest, OneLapTakesSixSecondsAndParticlesStartAfterHalfASecond) {
    build(2, 1);
    EXPECT_FALSE(leader->gameObject().activeSelf()) << "hidden until the start delay";
    frames(4, 0.1f);
    EXPECT_FALSE(leader->gameObject().activeSelf());
    // The fifth frame brings the total to 0.5 s, when the leader's object is activated and its
    // emission turned on.
    frames(1, 0.1f);
    EXPECT_TRUE(leader->gameObject().activeSelf());
    EXPECT_TRUE(leader->emissionEnabled());
    // Thirty frames have run in all, counting the five of the delay, so the leader travels while
    // it is still hidden. If movement waited for the delay, it would be 0.5 units short of the
    // corner.
    frames(25, 0.1f);  // 3 s: half a lap, at the lower-right corner
    expectNear(at(), {11, 19.5f, 0});
    frames(30, 0.1f);
    expectNear(at(), {9, 20.5f, 0});
    lead->gameObject().setActive(false);
    // `activeSelf` ignores parents, so this shows that the leader's own flag is cleared, not
    // merely that its holder is inactive.
    EXPECT_FALSE(leader->gameObject().activeSelf());
    EXPECT_FALSE(leader->emissionEnabled());
}

// With four edges of length 0, no movement can use up the distance. The calls must still return
// and give a finite position, here the rectangle's centre, where all corners meet.
TEST_F(ParticleLeadTest, ZeroSizeRectangleParksAtItsCorner) {
    build(0, 0);
    lead->Advance(1.0f);
    frames(3, 0.1f);
    expectNear(at(), {10, 20, 0});
}

TEST_F(EffectsTest, MovePositionInterpolatesAndHoldsAxes) {
    GameObject& parent = object("Parent");
    parent.transform().setPosition({0, 0, -4});
    GameObject& moved = object("Moved", &parent);
    moved.transform().setPosition({9, 9, 9});
    MovePositionBehaviour clip{{0, 0, 0}, {2, 4, 6}, false, false, false};
    // The local time 0.5 of a length of 1.0 gives the half-way point (1, 2, 3). It is a world
    // position: the parent's z of -4 is not added.
    const MovePositionInput half{&clip, 0.5, 1.0};
    MovePositionMixerBehaviour::ProcessFrame(&moved.transform(), std::span(&half, 1));
    expectNear(moved.transform().position(), {1, 2, 3});

    MovePositionBehaviour held{{0, 0, 0}, {2, 4, 6}, true, true, false};
    const MovePositionInput empty{&held, 0.0, 0.0};  // no length: at the end
    MovePositionMixerBehaviour::ProcessFrame(&moved.transform(), std::span(&empty, 1));
    // With two flags set, x keeps the 1 left by the previous call and z takes the parent's -4.
    // Only y follows the clip, and a length of 0 puts it at the end value 4 instead of dividing by
    // zero.
    expectNear(moved.transform().position(), {1, 4, -4});

    GameObject& root = object("Root");
    root.transform().setPosition({0, 0, 5});
    MovePositionMixerBehaviour::ProcessFrame(&root.transform(), std::span(&empty, 1));
    EXPECT_EQ(root.transform().position().z, 0.0f) << "no parent: world z 0";
    // A null transform must be accepted and ignored.
    MovePositionMixerBehaviour::ProcessFrame(nullptr, std::span(&empty, 1));
}

TEST_F(EffectsTest, MovePositionTrackLetsTheLastClipDecide) {
    GameObject& moved = object("Moved");
    MovePositionTrack track;
    track.clips.push_back({{{0, 0, 0}, {10, 0, 0}, false, false, false}, 0.0, 1.0});
    track.clips.push_back({{{0, 0, 0}, {0, 10, 0}, false, false, false}, 1.0, 1.0});
    // This position lies on neither clip's path, so an unwanted write by the unbound track would
    // show.
    moved.transform().setPosition({1, 1, 1});
    track.Evaluate(0.5);
    expectNear(moved.transform().position(), {1, 1, 1});  // unbound: nothing moves
    track.binding = &moved;
    track.Evaluate(0.5);
    expectNear(moved.transform().position(), {0, 0, 0});  // the second clip, not started yet, decides
    // At 1.5 the second clip is half-way through its range from 1.0 to 2.0, giving y = 5. The
    // first clip's end value of x = 10 is not mixed in.
    track.Evaluate(1.5);
    expectNear(moved.transform().position(), {0, 5, 0});
    EXPECT_DOUBLE_EQ(track.Duration(), 2.0);
}

TEST_F(EffectsTest, NameHashFollowsTheStateBeingEntered) {
    GameObject& go = object("Icon");
    Animator& anim = go.addComponent<Animator>(engine::AnimatorController::fromJson(kEffect));
    EXPECT_EQ(AnimatorExt::GetNameHashImmediatly(&anim, 0), Animator::StringToHash("Base Layer.Show"));
    EXPECT_EQ(AnimatorExt::GetShortNameHashImmediatly(&anim, 0), Animator::StringToHash("Show"));
    anim.setTrigger("Fade");
    // The tick advances the animator alone by 0.1 into the 0.5 blend, so both states are in play
    // and the helper must name the one being entered.
    anim.tick(0.1f);
    ASSERT_TRUE(anim.isInTransition());
    EXPECT_EQ(AnimatorExt::GetNameHashImmediatly(&anim, 0), Animator::StringToHash("Base Layer.Gone"));
    // A null animator gives the hash 0.
    EXPECT_EQ(AnimatorExt::GetNameHashImmediatly(nullptr, 0), 0);
}

TEST_F(EffectsTest, SetRectLTRBSetsBothOffsets) {
    GameObject& parent = object("Parent");
    engine::RectTransform::of(parent).setSizeDelta({200, 200});
    auto& r = engine::RectTransform::of(object("Inner", &parent));
    r.setAnchors({0, 0}, {1, 1});
    // The arguments run left, top, right, bottom, while the offsets pair left with bottom and
    // right with top, the latter two negated. With the anchors stretched over the 200 x 200 parent
    // they act as insets, leaving 160 x 140.
    RectTransformExt::SetRectLTRB(r, 10, 20, 30, 40);
    EXPECT_EQ(r.offsetMin(), (engine::Vector2{10, 40}));
    EXPECT_EQ(r.offsetMax(), (engine::Vector2{-30, -20}));
}

}  // namespace
