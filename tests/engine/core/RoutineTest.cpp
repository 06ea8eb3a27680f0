/*
 * Exercises coroutine routines and delayed calls, both of which advance when the engine steps. A
 * routine runs to its first suspension inside startRoutine() and then waits in a line that is
 * walked in order once a frame; restart() sends a waiting routine to the end of that line. The
 * fixture offers one owner behaviour, and deactivating or destroying its object ends the routines
 * it started. The coroutines report through logs and counters taken by reference, so those
 * variables must outlive the routines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine;
    Behaviour* owner = nullptr;
    GameObject* ownerObject = nullptr;
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
        ownerObject = &engine.createObject("owner");
        owner = &ownerObject->addComponent<Behaviour>();
    }
    // With the default step, 60 frames make 0.6 seconds, enough to pass the half-second waits used
    // below.
    void frames(int n, float dt = 0.01f) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
};

Routine steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await NextFrame{};
    log.push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOncePerFrame) {
    owner->startRoutine(steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    frames(1);
    EXPECT_EQ(log.back(), "second");
    frames(1);
    EXPECT_EQ(log.back(), "third");
    // The third step runs off the end of the coroutine, and the finished routine is gone from the
    // scheduler within that same frame.
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

Routine waitGame(bool& done) {
    co_await WaitSeconds{0.5f};
    done = true;
}
Routine waitReal(bool& done) {
    co_await WaitRealSeconds{0.5f};
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsFreezeAtTimeScaleZeroRealTimeDoesNot) {
    bool game = false, real = false;
    owner->startRoutine(waitGame(game));
    owner->startRoutine(waitReal(real));
    engine.setTimeScale(0.0f);
    // Real time reaches 0.6 seconds while game time stands still, so just the real-time wait ends.
    frames(60);
    EXPECT_TRUE(real);
    EXPECT_FALSE(game);
    engine.setTimeScale(1.0f);
    frames(60);
    EXPECT_TRUE(game);
}

// Never finishes by itself, so ticks equals the steps taken, the immediate first one included.
Routine forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopsWhenOwnerObjectIsDeactivatedOrDestroyed) {
    int ticks = 0;
    RoutineHandle h = owner->startRoutine(forever(ticks));
    frames(2);
    // One step at the start and one for each of the two frames.
    EXPECT_EQ(ticks, 3);
    ownerObject->setActive(false);
    EXPECT_FALSE(h.isRunning());
    frames(2);
    EXPECT_EQ(ticks, 3);

    ownerObject->setActive(true);
    RoutineHandle h2 = owner->startRoutine(forever(ticks));
    engine.destroy(*ownerObject);
    frames(2);
    EXPECT_FALSE(h2.isRunning());
    // The fourth tick is the second routine's immediate first step; the object was destroyed
    // before a frame could resume it.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    int ticks = 0;
    owner->startRoutine(forever(ticks));
    owner->setEnabled(false);
    frames(3);
    // One step at the start plus three frames: unlike deactivating the object, disabling the
    // behaviour stops nothing.
    EXPECT_EQ(ticks, 4);
}

Routine child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await WaitSeconds{0.05f};
    log.push_back("child-end");
}
Routine parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    // The child's first step runs within this same call, and the parent stays suspended until the
    // child has ended.
    co_await child(log);
    log.push_back("parent-end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
    owner->startRoutine(parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    // Ten frames make 0.1 seconds, past the child's wait of 0.05.
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-end"}));
}

// The name is taken by value so that it lives in the coroutine itself; a reference to a temporary
// would dangle after the first suspension.
Routine named(std::vector<std::string>& log, std::string name) {
    while (true) {
        log.push_back(name);
        co_await NextFrame{};
    }
}
// Restarts `target` in its step while `armed` holds; logs whether that was taken.
Routine restarter(std::vector<std::string>& log, RoutineHandle& target, bool& armed) {
    while (true) {
        if (armed) log.push_back(target.restart() ? "restarted" : "refused");
        // Cleared after one try, so each arming gives a single attempt.
        armed = false;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, ARestartedRoutineStepsOnTheNextFrameLastInLine) {
    bool armed = false;
    RoutineHandle b;
    // Takes b by reference while it is still empty. That works because armed is false until b has
    // been assigned.
    owner->startRoutine(restarter(log, b, armed));
    RoutineHandle a = owner->startRoutine(named(log, "a"));
    b = owner->startRoutine(named(log, "b"));
    owner->startRoutine(named(log, "c"));
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    log.clear();
    EXPECT_TRUE(a.restart());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
    // Restarted by a routine ahead of it, it waits for the next frame as a new routine would.
    log.clear();
    armed = true;
    frames(1);
    // "b" was due next but has moved behind "a", and it does not step again in the pass that moved
    // it.
    EXPECT_EQ(log, (std::vector<std::string>{"restarted", "c", "a"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(engine.scheduler().count(), 4u);
}

TEST_F(RoutineTest, OnlyARoutineWaitingForTheNextFrameRestarts) {
    bool done = false;
    RoutineHandle waiting = owner->startRoutine(waitGame(done));
    // It waits on a time and not on the next frame, so it has no place in the line to move.
    EXPECT_FALSE(waiting.restart());
    RoutineHandle stopped = owner->startRoutine(named(log, "x"));
    stopped.stop();
    EXPECT_FALSE(stopped.restart());
    RoutineHandle finished = owner->startRoutine(steps(log));
    // Two waits, so two frames bring it to its end.
    frames(2);
    EXPECT_FALSE(finished.restart());
    EXPECT_FALSE(RoutineHandle{}.restart());
    RoutineHandle self;
    bool armed = true;
    self = owner->startRoutine(restarter(log, self, armed));
    EXPECT_EQ(log.back(), "refused") << "not from inside its own step";
}

Routine parked(std::vector<std::string>& log) {
    while (true) {
        // Waits outside the frame line. Each restart buys one trip round the loop, after which the
        // routine is parked again.
        co_await WaitRestart{};
        log.push_back("run");
    }
}

TEST_F(RoutineTest, AParkedRoutineTakesNoStepUntilRestarted) {
    RoutineHandle h = owner->startRoutine(parked(log));
    frames(3);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(h.isRunning());
    EXPECT_TRUE(h.restart());
    EXPECT_TRUE(log.empty()) << "its step waits for the next frame";
    frames(3);
    // One restart gives one run, even over three frames.
    EXPECT_EQ(log, std::vector<std::string>{"run"});
    ownerObject->setActive(false);
    EXPECT_FALSE(h.restart()) << "stopped with its object";
    EXPECT_EQ(engine.scheduler().count(), 0u);

    ownerObject->setActive(true);
    RoutineHandle again = owner->startRoutine(parked(log));
    RoutineHandle other = owner->startRoutine(parked(log));
    // Parked routines take no steps but still count as live.
    EXPECT_EQ(engine.scheduler().count(), 2u);
    other.stop();
    EXPECT_EQ(engine.scheduler().count(), 1u);
    engine.destroy(*ownerObject);
    frames(1);
    EXPECT_FALSE(again.isRunning()) << "stopped with its owner";
    EXPECT_EQ(engine.scheduler().count(), 0u);
}

TEST_F(RoutineTest, RestartingOverAndOverKeepsTheLineTight) {
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 8; ++i) handles.push_back(owner->startRoutine(named(log, std::to_string(i))));
    // 1000 is 125 rounds of 8, so the last restarts come in the order 0 to 7 and the line ends up
    // as it began. No frame runs in between, so replaced places must not pile up or lead to double
    // steps.
    for (int round = 0; round < 1000; ++round) ASSERT_TRUE(handles[static_cast<std::size_t>(round % 8)].restart());
    EXPECT_EQ(engine.scheduler().count(), 8u);
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
}

// In its second step, stops `victim`, restarts `moved` and starts a new named routine.
Routine meddler(std::vector<std::string>& log, RoutineHandle& victim, RoutineHandle& moved, Behaviour& owner) {
    // The first step touches neither handle, because the test fills them in only after this
    // routine has started.
    log.push_back("m");
    co_await NextFrame{};
    log.push_back("m");
    victim.stop();
    log.push_back(moved.restart() ? "moved" : "kept");
    owner.startRoutine(named(log, "new"));
    while (true) {
        co_await NextFrame{};
        log.push_back("m");
    }
}

// Deactivates `target` in the first step after `armed` is set.
Routine deactivator(GameObject& target, const bool& armed) {
    while (true) {
        if (armed) target.setActive(false);
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StopsRestartsAndStartsDuringAPassKeepTheRestInOrder) {
    RoutineHandle victim, moved;
    bool armed = false;
    owner->startRoutine(named(log, "a"));
    owner->startRoutine(meddler(log, victim, moved, *owner));
    victim = owner->startRoutine(named(log, "v"));
    owner->startRoutine(named(log, "b"));
    // Started without an owner, so it survives the deactivation that it causes.
    engine.startRoutine(deactivator(*ownerObject, armed), nullptr);
    moved = owner->startRoutine(named(log, "w"));
    owner->startRoutine(named(log, "c"));
    // Discards the immediate first steps. The line is now a, meddler, v, b, deactivator, w, c.
    log.clear();
    frames(1);
    // "w" moved to the end of the line and "new" started behind it (its first step at once);
    // neither steps again in that pass, and "v" is gone before its turn.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "m", "moved", "new", "b", "c"}));
    EXPECT_FALSE(victim.isRunning());
    // Seven were started and "new" makes eight; stopping "v" brings it back to seven.
    EXPECT_EQ(engine.scheduler().count(), 7u);
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "m", "b", "c", "w", "new"}));
    // The owner stopped by a routine in the middle of a pass: its routines behind it in line
    // take no step, and only the owner-less one is left.
    log.clear();
    armed = true;
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "m", "b"}));
    EXPECT_EQ(engine.scheduler().count(), 1u);
    frames(2);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, RestartsAndStartsBetweenFramesLineUpInTheOrderTheyWereLastMade) {
    RoutineHandle a = owner->startRoutine(named(log, "a"));
    RoutineHandle b = owner->startRoutine(named(log, "b"));
    RoutineHandle c = owner->startRoutine(named(log, "c"));
    RoutineHandle d = owner->startRoutine(named(log, "d"));
    RoutineHandle p = owner->startRoutine(parked(log));
    frames(1);
    log.clear();
    EXPECT_TRUE(a.restart());
    EXPECT_TRUE(b.restart());
    owner->startRoutine(named(log, "n"));  // its first step at once
    EXPECT_TRUE(p.restart());
    EXPECT_TRUE(a.restart());
    EXPECT_TRUE(c.restart());
    c.stop();
    EXPECT_TRUE(a.restart());  // only its last restart counts
    EXPECT_EQ(engine.scheduler().count(), 5u);
    frames(1);
    // The first "n" is its immediate step, made before the frame. In the frame "d" leads because
    // it kept its place, then come "b", "n", the parked one and "a" by their latest start or
    // restart; "c" was stopped.
    EXPECT_EQ(log, (std::vector<std::string>{"n", "d", "b", "n", "run", "a"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"d", "b", "n", "a"})) << "the parked one waits again";
    EXPECT_EQ(engine.scheduler().count(), 5u);
}

Routine selfStopping(RoutineHandle& self, int& ticks) {
    ++ticks;
    co_await NextFrame{};
    self.stop();
    ++ticks;  // runs to the next suspension, then the routine ends
    co_await NextFrame{};
    ++ticks;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    int ticks = 0;
    RoutineHandle h;
    // The routine holds h by reference and reads it in its second step, by which time this
    // assignment is done.
    h = owner->startRoutine(selfStopping(h, ticks));
    frames(3);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(h.isRunning());
}

Routine throwing() {
    // Suspends first, so the exception arises during a frame and not inside startRoutine().
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture capture;
    // Keeps the expected error off the console; the capture still receives it.
    Log::setConsoleEnabled(false);
    int ticks = 0;
    owner->startRoutine(throwing());
    owner->startRoutine(forever(ticks));
    frames(2);
    EXPECT_TRUE(capture.contains("boom"));
    // One step at the start and one in each frame, including the frame in which the routine ahead
    // of it threw.
    EXPECT_EQ(ticks, 3);
    Log::reset();
}

TEST_F(RoutineTest, DelayedCallOfZeroRunsNextFrameAndRealtimeIgnoresTimeScale) {
    std::vector<std::string> order;
    engine.delayCall(0.0f, [&] { order.push_back("zero"); });
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, std::vector<std::string>{"zero"});

    engine.setTimeScale(0.0f);
    engine.delayCall(0.1f, [&] { order.push_back("game"); });
    engine.delayRealtimeCall(0.1f, [&] { order.push_back("real"); });
    // 20 frames make 0.2 real seconds, past the 0.1 delay, while the game-time call stays pending
    // at time scale zero.
    frames(20);
    EXPECT_EQ(order.back(), "real");
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(RoutineTest, DelayedCallAddedByACallRunsOnALaterFrame) {
    int a = 0, b = 0;
    engine.delayCall(0.0f, [&] {
        ++a;
        // Added while due calls are being run. It has to wait for a later frame, or a call that
        // keeps rescheduling itself with zero delay would never let the frame end.
        engine.delayCall(0.0f, [&] { ++b; });
    });
    frames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    frames(1);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, DelayedCallWithAGoneOwnerIsDropped) {
    int calls = 0;
    // Tied to the object's life, so the call is dropped once the object is destroyed; the second
    // call below has no owner and is cancelled through its handle.
    auto h = engine.delayCall(0.0f, [&] { ++calls; }, ownerObject->life());
    engine.destroy(*ownerObject);
    frames(2);
    EXPECT_EQ(calls, 0);
    auto h2 = engine.delayCall(0.0f, [&] { ++calls; });
    h2.cancel();
    frames(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
