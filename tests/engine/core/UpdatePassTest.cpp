#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Logs its update; runs an action once, at its next update.
struct Updater : Behaviour {
    Log* log;
    std::string id;
    std::function<void()> once;
    Updater(Log* l, std::string i) : log(l), id(std::move(i)) {}
    void update() override {
        log->push_back(id);
        if (auto act = std::move(once)) {
            once = nullptr;
            act();
        }
    }
};

// Logs both hooks.
struct Both : Updater {
    using Updater::Updater;
    void lateUpdate() override { log->push_back(id + "-late"); }
};

// Only a late hook; its update is the plain one.
struct LateOnly : Behaviour {
    Log* log;
    explicit LateOnly(Log* l) : log(l) {}
    void lateUpdate() override { log->push_back("late"); }
};

// Neither hook: listed, never run.
struct Quiet : Behaviour {};

class UpdatePassTest : public ::testing::Test {
protected:
    Log log;
    Engine engine;
    Scene* main = nullptr;
    void SetUp() override {
        engine.makeCurrent();
        main = &engine.createScene("Main", 1);
    }
    Updater& add(const std::string& id, GameObject* parent = nullptr) {
        return engine.createObject(id, parent).addComponent<Updater>(&log, id);
    }
};

TEST_F(UpdatePassTest, GoneBehavioursLeaveTheListAndTheOthersKeepTheirOrder) {
    add("a");
    Updater& b = add("b");
    add("c");
    engine.createObject("q").addComponent<Quiet>();
    EXPECT_EQ(engine.behaviourCount(), 4u);
    engine.destroy(b.gameObject());
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c"}));  // destroyed this frame: no longer updated
    log.clear();
    engine.step(0.01f);
    EXPECT_EQ(engine.behaviourCount(), 3u);
    add("d");
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c", "a", "c", "d"}));
}

TEST_F(UpdatePassTest, MadeDuringAPassWaitsForTheNextAndAHookMayEndItsOwnScene) {
    Scene& other = engine.createScene("Other", 2);
    engine.setActiveScene(other);
    Updater& doomed = add("o1");
    add("o2");
    engine.setActiveScene(*main);
    Updater& maker = add("m");
    maker.once = [&] { add("made"); };
    doomed.once = [&] { engine.unloadScene(other); };  // frees o1 and o2 in its own update
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"o1", "m"}));
    log.clear();
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"m", "made"}));
    EXPECT_EQ(engine.behaviourCount(), 2u);
}

TEST_F(UpdatePassTest, SwitchesAreReadEveryFrameWhateverHooksAreLeftOut) {
    GameObject& holder = engine.createObject("holder");
    auto& late = holder.addComponent<LateOnly>(&log);
    Updater& u = add("u", &holder);
    engine.step(0.01f);
    late.setEnabled(false);
    engine.step(0.01f);
    late.setEnabled(true);
    holder.setActive(false);
    engine.step(0.01f);
    holder.setActive(true);
    u.setEnabled(false);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"u", "late", "u", "late"}));
}

// A switch thrown by an earlier behaviour of the pass counts for the later ones in that same
// pass, in both passes: disabled, deactivated or destroyed they are skipped, switched back on
// they run. A behaviour switched off and on again while its object is away stays out until
// both hold.
TEST_F(UpdatePassTest, SwitchesThrownDuringAPassCountForTheRestOfIt) {
    Updater& first = add("first");
    auto& off = engine.createObject("off").addComponent<Both>(&log, "off");
    auto& away = engine.createObject("away").addComponent<Both>(&log, "away");
    auto& gone = engine.createObject("gone").addComponent<Both>(&log, "gone");
    auto& back = engine.createObject("back").addComponent<Both>(&log, "back");
    back.setEnabled(false);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"first", "off", "away", "gone", "off-late", "away-late", "gone-late"}));
    log.clear();
    first.once = [&] {
        off.setEnabled(false);
        away.gameObject().setActive(false);
        engine.destroy(gone.gameObject());
        back.setEnabled(true);
    };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"first", "back", "back-late"}));
    log.clear();
    // Enabled while its object is inactive: not yet; the object back: runs.
    off.gameObject().setActive(false);
    off.setEnabled(true);
    away.setEnabled(false);
    away.gameObject().setActive(true);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"first", "back", "back-late"}));
    log.clear();
    first.once = [&] {
        off.gameObject().setActive(true);
        away.setEnabled(true);
        back.gameObject().setActive(false);
    };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"first", "off", "away", "off-late", "away-late"}));
}

// A paused update leaves the pass; resumed, the behaviour runs in its own place again, in
// the same pass when that place is still ahead. Late updates go on throughout.

TEST_F(UpdatePassTest, APausedUpdateIsSkippedAndResumesInItsPlace) {
    Updater& a = add("a");
    Updater& b = add("b");
    auto& c = engine.createObject("c").addComponent<Both>(&log, "c");
    b.setUpdatePaused(true);
    c.setUpdatePaused(true);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c-late"}));
    log.clear();
    // Resumed by one earlier in the pass: runs in this pass, after it.
    a.once = [&] { c.setUpdatePaused(false); };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c", "c-late"}));
    log.clear();
    // Resumed by one later in the pass: its place has gone by, so the next pass.
    c.once = [&] { b.setUpdatePaused(false); };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c", "c-late"}));
    log.clear();
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "b", "c", "c-late"}));
    log.clear();
    // Pausing itself in its own update, or one further on, takes effect at once.
    a.once = [&] { c.setUpdatePaused(true); };
    b.once = [&] { b.setUpdatePaused(true); };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "b", "c-late"}));
    log.clear();
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "c-late"}));
    EXPECT_TRUE(b.updatePaused());
}

// Runs of paused, switched-off and gone entries, between runners and at the list's end, are
// stepped over as a whole; one resumed earlier in the pass still runs in its place.
TEST_F(UpdatePassTest, RunsOfSkippedEntriesAreSteppedOverAndStillSeeSwitchesMadeBefore) {
    Updater& a = add("a");
    Updater& p1 = add("p1");
    Updater& off = add("off");
    Updater& gone = add("gone");
    Updater& p2 = add("p2");
    add("b");
    Updater& p3 = add("p3");
    Updater& p4 = add("p4");
    engine.step(0.01f);
    log.clear();
    p1.setUpdatePaused(true);
    off.setEnabled(false);
    engine.destroy(gone.gameObject());
    p2.setUpdatePaused(true);
    p3.setUpdatePaused(true);
    p4.setUpdatePaused(true);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "b"}));
    log.clear();
    a.once = [&] {
        p2.setUpdatePaused(false);
        p4.setUpdatePaused(false);
    };
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "p2", "b", "p4"}));
    log.clear();
    p2.once = [&] { off.setEnabled(true); };  // its place has gone by
    engine.step(0.01f);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"a", "p2", "b", "p4", "a", "off", "p2", "b", "p4"}));
}

TEST_F(UpdatePassTest, PausedBeforeItsFirstFrameAndGoneWhilePausedAreBothKeptRight) {
    GameObject& held = engine.createObject("held");
    held.setActive(false);
    auto& early = held.addComponent<Updater>(&log, "early");
    early.setUpdatePaused(true);  // not yet in the pass
    Updater& x = add("x");
    held.setActive(true);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"x"}));
    early.setUpdatePaused(false);
    x.setUpdatePaused(true);
    engine.destroy(x.gameObject());
    engine.step(0.01f);
    engine.step(0.01f);
    EXPECT_EQ(log, (Log{"x", "early", "early"}));
    EXPECT_EQ(engine.behaviourCount(), 1u);
}

// Hooks run in their phase in the order they were added; one removed by an earlier hook of
// the same run still runs that time, one added during a run waits for the next frame, and a
// hook may remove itself.
TEST_F(UpdatePassTest, HooksRemovedOrAddedDuringARunKeepThatRunAsItStood) {
    int second = 0, third = 0, added = 0;
    int secondId = 0, thirdId = 0, selfId = 0;
    engine.addHook(Engine::Phase::Routines, [&] {
        log.push_back("first");
        if (secondId) {
            engine.removeHook(secondId);
            secondId = 0;
            engine.addHook(Engine::Phase::Routines, [&] { ++added; });
        }
    });
    secondId = engine.addHook(Engine::Phase::Routines, [&] { ++second; });
    thirdId = engine.addHook(Engine::Phase::Routines, [&] { ++third; });
    selfId = engine.addHook(Engine::Phase::LateUpdate, [&] {
        log.push_back("once");
        engine.removeHook(selfId);
    });
    add("u");
    engine.step(0.01f);
    EXPECT_EQ(second, 1) << "removed during the run, it still ran";
    EXPECT_EQ(added, 0) << "added during the run, it waits";
    engine.step(0.01f);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(third, 2);
    engine.removeHook(thirdId);
    engine.step(0.01f);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(log, (Log{"u", "first", "once", "u", "first", "u", "first"}));
}

// A phase's only hook keeps the same rules: one it adds waits for the next frame, and it may
// remove itself and the one it added, which then never runs.
TEST_F(UpdatePassTest, ALoneHookAddingAndRemovingHooksKeepsItsRunAsItStood) {
    int lone = 0, added = 0;
    int loneId = 0, addedId = 0;
    loneId = engine.addHook(Engine::Phase::Destroy, [&] {
        ++lone;
        if (lone == 1) addedId = engine.addHook(Engine::Phase::Destroy, [&] { ++added; });
        if (lone == 3) {
            engine.removeHook(addedId);
            engine.removeHook(loneId);
        }
    });
    engine.step(0.01f);
    EXPECT_EQ(lone, 1);
    EXPECT_EQ(added, 0) << "added during the run, it waits";
    engine.step(0.01f);
    engine.step(0.01f);
    EXPECT_EQ(added, 2) << "removed by the one before it in the same run, it still ran";
    engine.step(0.01f);
    EXPECT_EQ(lone, 3);
    EXPECT_EQ(added, 2);
}

}  // namespace
