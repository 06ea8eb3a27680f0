/*
 * Follows objects and behaviours from creation to destruction and checks the order of their
 * callbacks, the references that outlive them, and the clock and transforms. Recorder components
 * append "id:event" to a shared log, which tests clear after setup so that only the calls under
 * test remain. Destruction is deferred: destroy() marks an object and the next step() calls its
 * last callbacks and frees it, after which weak references turn null. The transform tests build
 * their own engine and need no log.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectSlots.h"

using namespace engine;

namespace {

// Turns each callback into a line of text, so one comparison checks both which calls came and in
// what order. The log is not owned and is still written to while the engine is torn down.
struct Recorder : Behaviour {
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>* l, std::string i) : log(l), id(std::move(i)) {}
    void onCreate() override { log->push_back(id + ":create"); }
    void onEnable() override { log->push_back(id + ":enable"); }
    void onDisable() override { log->push_back(id + ":disable"); }
    void onDestroy() override { log->push_back(id + ":destroy"); }
    void update() override { log->push_back(id + ":update"); }
    void lateUpdate() override { log->push_back(id + ":late"); }
    void onAppPause(bool p) override { log->push_back(id + (p ? ":pause" : ":resume")); }
};

class EngineTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
    }
};

TEST_F(EngineTest, CreateRunsOnFirstActivationOnly) {
    GameObject& go = engine.createObject("a");
    // Switched off before the component is added, so that adding it cannot trigger create and
    // enable.
    go.setActive(false);
    go.addComponent<Recorder>(&log, "a");
    EXPECT_TRUE(log.empty());
    go.setActive(true);
    go.setActive(false);
    go.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:disable", "a:enable"}));
}

TEST_F(EngineTest, UpdatesRunInCreationOrderAndLateAfterAll) {
    // Named against alphabetical order, so sorting by name would fail the check below.
    engine.createObject("b").addComponent<Recorder>(&log, "b");
    engine.createObject("a").addComponent<Recorder>(&log, "a");
    log.clear();
    engine.step(0.01f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:update", "a:update", "b:late", "a:late"}));
}

TEST_F(EngineTest, InactiveParentStopsChildUpdates) {
    GameObject& parent = engine.createObject("p");
    GameObject& child = parent.createChild("c");
    child.addComponent<Recorder>(&log, "c");
    parent.setActive(false);
    // Drops the create, enable and disable entries; what follows comes from the step alone.
    log.clear();
    engine.step(0.01f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(EngineTest, DestroyIsDeferredToEndOfFrame) {
    GameObject& go = engine.createObject("a");
    auto& rec = go.addComponent<Recorder>(&log, "a");
    WeakRef<GameObject> ref(&go);
    WeakRef<Recorder> recRef(&rec);
    engine.destroy(go);
    EXPECT_TRUE(ref);            // still there this frame
    EXPECT_FALSE(ref.live());    // but known to be going
    // Cleared after destroy() and before the step, so the disable and destroy entries below must
    // come from the step, not from the destroy call.
    log.clear();
    engine.step(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recRef);
    // A destroyed object no longer updates; disable comes before destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_EQ(engine.find("a"), nullptr);
}

// Freed objects hand their slots on to new ones; a reference to the old object must stay
// empty however the slot is used again, while references to the new one work.
TEST_F(EngineTest, AReferenceToADestroyedObjectNeverNamesTheObjectsAfterIt) {
    // These two lists grow over all rounds, so references from the first round are checked again
    // after their slots have had three more rounds to be reused.
    std::vector<WeakRef<GameObject>> gone;
    std::vector<WeakRef<Recorder>> goneParts;
    for (int round = 0; round < 4; ++round) {
        std::vector<WeakRef<GameObject>> made;
        for (int i = 0; i < 50; ++i) {
            GameObject& go = engine.createObject("o" + std::to_string(i));
            auto& rec = go.addComponent<Recorder>(&log, "r");
            made.emplace_back(&go);
            // Half of the objects go and half stay, which mixes freed slots with occupied ones.
            // The step below does the freeing, so the next round can take the slots over.
            if (i % 2 == 0) {
                gone.emplace_back(&go);
                goneParts.emplace_back(&rec);
                engine.destroy(go);
            }
        }
        engine.step(0.01f);
        for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i].get() != nullptr, i % 2 == 1) << round << " " << i;
        for (auto& r : gone) EXPECT_EQ(r.get(), nullptr);
        for (auto& r : goneParts) EXPECT_EQ(r.get(), nullptr);
        // A copy of a stale reference has to be as empty as its source, and equal to one that was
        // never set.
        WeakRef<GameObject> copy = gone.front();
        EXPECT_FALSE(copy);
        EXPECT_TRUE(copy == WeakRef<GameObject>());
    }
}

// Holders of many references skip re-checking them while no object's life has ended: the
// count must stand still through frames without ends, and move with every frame that turns a
// reference null.
TEST_F(EngineTest, OnlyAnEndedLifeMovesTheCountThatReferencesTurnNullBy) {
    GameObject& keep = engine.createObject("keep");
    WeakRef<GameObject> kept(&keep);
    // The count is static and does not start at zero for a test, so only its movement is compared.
    std::uint64_t before = ObjectSlots::lifeEnds();
    for (int i = 0; i < 3; ++i) engine.step(0.01f);
    EXPECT_EQ(ObjectSlots::lifeEnds(), before) << "frames without ends";
    for (int round = 0; round < 3; ++round) {
        GameObject& go = engine.createObject("gone");
        WeakRef<GameObject> ref(&go);
        engine.destroy(go);
        EXPECT_EQ(ObjectSlots::lifeEnds(), before) << "a destroy waits for the end of the frame";
        engine.step(0.01f);
        ASSERT_FALSE(ref);
        // Only growth is asked for, not a step of one, as a single frame may end several lives.
        EXPECT_GT(ObjectSlots::lifeEnds(), before) << "round " << round;
        before = ObjectSlots::lifeEnds();
    }
    {
        // Built outside the engine, so its life ends in the destructor with no step involved; the
        // count must move for that too.
        auto loose = std::make_unique<GameObject>("loose", nullptr);
        WeakRef<GameObject> ref(loose.get());
        loose.reset();  // freed without a destroy
        EXPECT_FALSE(ref);
        EXPECT_GT(ObjectSlots::lifeEnds(), before);
    }
    EXPECT_TRUE(kept);
}

TEST_F(EngineTest, DisabledBehaviourSkipsUpdateButStaysCreated) {
    auto& rec = engine.createObject("a").addComponent<Recorder>(&log, "a");
    rec.setEnabled(false);
    log.clear();
    engine.step(0.01f);
    EXPECT_TRUE(log.empty());
    rec.setEnabled(true);
    // Enabling takes effect without a step, and create is not called a second time.
    EXPECT_EQ(log, (std::vector<std::string>{"a:enable"}));
}

TEST_F(EngineTest, FindByPathAndRequireFailsLoudly) {
    GameObject& root = engine.createObject("Canvas");
    root.createChild("Panel").createChild("Button");
    // From the engine a path begins with the root object's name; from an object it begins below
    // that object. path() gives the first form.
    EXPECT_NE(engine.find("Canvas/Panel/Button"), nullptr);
    EXPECT_EQ(root.find("Panel/Nope"), nullptr);
    EXPECT_THROW(root.require("Panel/Nope"), std::runtime_error);
    EXPECT_EQ(root.find("Panel/Button")->path(), "Canvas/Panel/Button");
}

TEST_F(EngineTest, AppPauseReachesActiveBehavioursOnly) {
    engine.createObject("a").addComponent<Recorder>(&log, "a");
    GameObject& off = engine.createObject("b");
    off.addComponent<Recorder>(&log, "b");
    // An inactive object's behaviours hear neither the pause nor the resume.
    off.setActive(false);
    log.clear();
    engine.setAppPaused(true);
    engine.setAppPaused(false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:pause", "a:resume"}));
}

TEST_F(EngineTest, KeptObjectsSurviveSceneUnload) {
    Scene& title = engine.createScene("Title", 0);
    // createObject() puts objects into the active scene, so the title scene has to be active
    // before Manager and Temp are made.
    engine.setActiveScene(title);
    GameObject& keep = engine.createObject("Manager");
    keep.dontDestroyOnLoad();
    engine.createObject("Temp").addComponent<Recorder>(&log, "t");
    engine.unloadScene(title);
    EXPECT_NE(engine.find("Manager"), nullptr);
    // Temp is gone as soon as the unload returns, with no step in between, unlike after destroy().
    EXPECT_EQ(engine.find("Temp"), nullptr);
    EXPECT_TRUE(keep.keptAcrossLoads());
}

TEST_F(EngineTest, FrameTimeIsCappedAndScaled) {
    engine.setTimeScale(2.0f);
    // The half second is cut to 0.1 and then doubled by the scale to 0.2, while realtime keeps the
    // full 0.5.
    engine.step(0.5f);
    EXPECT_FLOAT_EQ(engine.clock().unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(engine.clock().deltaTime, 0.2f);
    EXPECT_DOUBLE_EQ(engine.clock().realtime, 0.5);
    engine.setTimeScale(0.0f);
    engine.step(0.05f);
    EXPECT_FLOAT_EQ(engine.clock().deltaTime, 0.0f);
    // Scaled time still stands at the 0.2 of the first step, because a scale of zero adds nothing.
    EXPECT_NEAR(engine.clock().time, 0.2, 1e-6);
}

TEST(TransformTest, WorldPositionComposesParents) {
    Engine e;
    e.makeCurrent();
    e.createScene("S", 0);
    GameObject& p = e.createObject("p");
    p.transform().setLocalPosition({10, 0, 0});
    p.transform().setLocalRotation(90.0f);
    p.transform().setLocalScale({2, 2, 1});
    GameObject& c = p.createChild("c");
    c.transform().setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), turns to (0, 2)
    // and lands at (10, 2).
    Vector3 w = c.transform().position();
    EXPECT_NEAR(w.x, 10.0f, 1e-5f);
    EXPECT_NEAR(w.y, 2.0f, 1e-5f);
    // Setting a world position runs the parent's transform backwards: the local position becomes
    // (0, 5), which scales to (0, 10), turns to (-10, 0) and lands on the origin.
    c.transform().setPosition({0, 0, 0});
    Vector3 back = c.transform().position();
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
}

// Moving an object and reading its place back in one go gives, bit for bit, what a move
// and a read give: at the root, under parents at the origin, and under moved, turned and
// scaled parents, for places with negative zeros among them.
TEST(TransformTest, AMoveThatReadsBackGivesWhatAMoveAndAReadGive) {
    Engine e;
    e.makeCurrent();
    e.createScene("S", 0);
    GameObject& root = e.createObject("root");
    GameObject& plainParent = e.createObject("plain");
    GameObject& plain = plainParent.createChild("plainChild");
    GameObject& turnedParent = e.createObject("turned");
    turnedParent.transform().setLocalPosition({1.5f, -2.25f, 0.0f});
    turnedParent.transform().setLocalRotation(33.0f);
    turnedParent.transform().setLocalScale({1.25f, 0.75f, 1.0f});
    GameObject& other = turnedParent.createChild("turnedChild");
    GameObject& twin = turnedParent.createChild("twin");
    GameObject& plainTwin = plainParent.createChild("plainTwin");
    GameObject& rootTwin = e.createObject("rootTwin");
    // In each pair the first object uses the combined call and the second the separate move and
    // read. Both share a parent, or have none, so any difference comes from the calls.
    const std::pair<GameObject*, GameObject*> pairs[] = {{&root, &rootTwin}, {&plain, &plainTwin}, {&other, &twin}};
    std::uint32_t seed = 12345u;
    // A repeatable number generator: the fixed seed gives the same places on every run, and
    // unsigned overflow wraps by definition. The shift leaves 24 bits, which fit an int without
    // going negative; the remainder minus 10000 lies in -10000 to 10000, so results stay within
    // about 10.03 of zero.
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<int>(seed >> 8) % 20001 - 10000) / 997.0f;
    };
    // Compares bits because == treats 0.0 and -0.0 as equal and would miss a lost sign.
    auto same = [](Vector3 a, Vector3 b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
    };
    for (int i = 0; i < 3000; ++i) {
        Vector3 p{next(), next(), 0.0f};
        // Both coordinates become negative zero together when i is a multiple of 77, starting with
        // i = 0.
        if (i % 7 == 0) p.x = -0.0f;
        if (i % 11 == 0) p.y = -0.0f;
        for (auto [a, b] : pairs) {
            a->transform().position();  // what lies above is known, as in flight
            const Vector3 read = a->transform().setPositionAndRead(p);
            b->transform().setPosition(p);
            ASSERT_TRUE(same(read, b->transform().position())) << a->name() << " at " << i;
            // Checks what was stored as well as what was returned, since the combined call could
            // answer correctly and still leave a different place behind.
            ASSERT_TRUE(same(read, a->transform().position())) << a->name() << " at " << i;
        }
    }
}

}  // namespace
