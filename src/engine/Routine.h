#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/Object.h"
#include "engine/base/SmallBlockPool.h"

namespace engine {

class Behaviour;
struct RoutineState;

// A routine that runs across frames, written as a C++20 coroutine:
//   Routine etorBlink() { while (true) { flip(); co_await WaitSeconds{0.5f}; } }
// Start it with Behaviour::startRoutine (stops with its owner) or Engine::startRoutine.
// Its first step runs at once, up to the first co_await.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine inside another runs it as a child; the parent goes on once it ends.
    struct ChildAwaiter {
        Routine& child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<promise_type> parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return ChildAwaiter{*this}; }
    ChildAwaiter operator co_await() && { return ChildAwaiter{*this}; }

private:
    Handle handle_{};
};

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, While, Child, Restart };

struct Routine::promise_type {
    RoutineState* state = nullptr;  // set when started

    // Routines are started and finished all the time (a pulse per hit); their frames are
    // recycled instead of going back to the heap.
    static void* operator new(std::size_t size) { return SmallBlockPool::allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { SmallBlockPool::release(frame, size); }

    Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// Awaitables.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of game (scaled) time; 0 means the next frame.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Seconds of real time, unaffected by the time scale.
struct WaitRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// Resumes on the first later frame where the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Waits, without a turn of its own, until RoutineHandle::restart puts the routine back in
// line: a routine that is started over and over can keep its frame between runs.
struct WaitRestart {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Weak handle to a started routine, held in the crt… fields of behaviours.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const std::shared_ptr<RoutineState>& s) : state_(s), raw_(s.get()) {}
    bool isRunning() const;
    void stop();
    // Puts a routine that waits for the next frame (or in WaitRestart) back in line as though
    // it had just been started: its next step comes on a later frame, after every routine
    // started before now. What the routine reads is the caller's to reset. False (nothing
    // changes) when it is not waiting that way: finished, stopped, inside its own step or
    // waiting on something else.
    bool restart();
    explicit operator bool() const { return isRunning(); }
    void reset() {
        state_.reset();
        raw_ = nullptr;
    }

private:
    // The state while it lives; routines run on one thread, so a live weak reference lets the
    // handle use the plain pointer without taking a strong reference each time.
    RoutineState* live() const { return state_.expired() ? nullptr : raw_; }

    std::weak_ptr<RoutineState> state_;
    RoutineState* raw_ = nullptr;
};

class RoutineScheduler;

// A place in the scheduler's line: the line is a ring of these, so a routine moves to its end
// or leaves it without touching any other.
struct RoutineLink {
    RoutineLink* prev = nullptr;
    RoutineLink* next = nullptr;
};

struct RoutineState : RoutineLink {
    static constexpr std::size_t kNotPending = static_cast<std::size_t>(-1);

    // First, beside its place in line: what a restart reads and writes.
    RoutineScheduler* scheduler = nullptr;
    long long yieldFrame = 0;
    std::size_t pendingSlot = kNotPending;  // its place among the restarts not yet moved to the end
    WaitKind wait = WaitKind::None;
    bool parked = false;   // in WaitRestart, out of line
    bool running = false;  // inside a resume right now
    bool done = false;
    bool stopRequested = false;

    Routine::Handle handle{};
    Behaviour* owner = nullptr;
    std::shared_ptr<ObjectLife> ownerLife;  // null for owner-less routines
    double waitUntilTime = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;
    // The scheduler's own reference while the routine is in its line or parked list.
    std::shared_ptr<RoutineState> held;
    std::size_t slot = 0;  // its place in the parked list

    ~RoutineState();
};

}  // namespace engine
