#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DelayedCalls.h"
#include "engine/FrameClock.h"
#include "engine/MainThreadQueue.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"

namespace engine {

class Backend;
class Behaviour;
class Component;
class PhysicsWorld2D;
class EventSystem;
class GameObject;
class Input;
class Screen;

// The frame loop. Engine::step(dt) runs these phases, in this order:
//   1. Input       the backend feeds input; input hooks route it (UI pointer events, back key);
//                  then the main-thread queue runs what other threads posted
//   2. Update      Behaviour::update of every active behaviour, in creation order
//   3. Routines    Routines hooks first (async loads complete), then delayed calls, then routines
//   4. LateUpdate  Behaviour::lateUpdate in creation order, then LateUpdate hooks (save flush)
//   5. Destroy     objects and components destroyed this frame are torn down
//   6. Render      the backend draws (nothing headless)
// One frame's dt is capped at FrameClock::kMaxDeltaTime; game time advances by dt × time scale.
// The input phase first applies the queued raw input (Input::beginFrame); the UI event
// system is the first Input hook, so game hooks added later see the frame's routing done.
class Engine {
public:
    enum class Phase { Input, Update, Routines, LateUpdate, Destroy, Render };

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The process's engine; tests create their own and make it current.
    // Inline: the clock shorthands below reach it many times a frame.
    static Engine* current() { return s_current; }
    static Engine& get() { return *s_current; }
    void makeCurrent() { s_current = this; }

    // The screen, the per-frame input and the UI pointer routing of this engine.
    Screen& screen() { return *screen_; }
    Input& input() { return *input_; }
    EventSystem& eventSystem() { return *eventSystem_; }

    void setBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }

    void step(float unscaledDt);

    // Actions posted from any thread; they run once per frame, after the input phase.
    MainThreadQueue& mainThread() { return mainThread_; }

    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    float timeScale() const { return clock_.timeScale; }
    void setTimeScale(float s) { clock_.timeScale = s < 0.0f ? 0.0f : s; }

    // Objects and scenes.
    Scene& createScene(std::string name, int buildIndex);
    void unloadScene(Scene& scene);
    Scene* activeScene() const { return active_; }
    void setActiveScene(Scene& s) { active_ = &s; }
    Scene* findScene(std::string_view name) const;
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Object by "root/child" path in any loaded scene, kept objects included.
    GameObject* find(std::string_view path) const;

    // Deferred destruction: the object leaves the game at the end of this frame.
    void destroy(GameObject& obj);
    void destroy(Component& comp);

    RoutineHandle startRoutine(Routine routine, Behaviour* owner = nullptr) {
        return scheduler_.start(std::move(routine), owner);
    }
    RoutineScheduler& scheduler() { return scheduler_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    DelayedCalls::Handle delayCall(float seconds, std::function<void()> fn,
                                   std::shared_ptr<ObjectLife> owner = nullptr) {
        return delayed_.add(seconds, std::move(fn), false, std::move(owner));
    }
    DelayedCalls::Handle delayRealtimeCall(float seconds, std::function<void()> fn,
                                           std::shared_ptr<ObjectLife> owner = nullptr) {
        return delayed_.add(seconds, std::move(fn), true, std::move(owner));
    }

    int addHook(Phase phase, std::function<void()> fn);
    void removeHook(int id);

    // While suspended (a phone app behind a full-screen ad), a frame only reads input, routes
    // it to the UI and draws: no updates, routines, delayed calls or clock. The first frame
    // after it gets the whole suspended time as one frame, capped like any long frame.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    // App pause and resume reach every active component's onAppPause.
    void setAppPaused(bool paused);
    bool appPaused() const { return appPaused_; }

    // The collision world of this engine's colliders (kept here so lookups cost nothing).
    PhysicsWorld2D* physicsWorld() const { return physicsWorld_.get(); }  // inline: every query asks it
    void setPhysicsWorld(PhysicsWorld2D* world);

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Called by GameObject when a behaviour is created, and by the behaviour when it is gone.
    void registerBehaviour(Behaviour& b);
    void unregisterBehaviour(Behaviour& b);
    std::size_t behaviourCount() const { return registry_.size() - goneRegistered_; }
    // Called by a behaviour whose update pauses or resumes (Behaviour::setUpdatePaused).
    void noteUpdatePaused(Behaviour& b);
    // Called by a behaviour that may have started or stopped taking part in the passes.
    void noteRunState(Behaviour& b);

private:
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    // One behaviour of an update pass, in creation order. The pass steps over an entry that is
    // gone (null: the behaviour ended, or its hook here proved to be the plain one), paused or
    // idle (not active and enabled, or being destroyed) reading only the list. Probed: the hook
    // ran once and is the behaviour's own; an entry holding that bit alone is simply run.
    enum EntryBits : std::uint8_t { kGone = 1, kPaused = 2, kProbed = 4, kIdle = 8, kSkipped = kGone | kPaused | kIdle };
    struct Registered {
        Behaviour* behaviour;
        std::uint8_t bits = 0;
    };
    struct PassList {
        std::vector<Registered> entries;
        std::size_t gone = 0;
    };
    void runHooks(Phase phase);
    void stepSuspended(float unscaledDt);
    template <bool Late>
    void runUpdates();
    void dropGoneBehaviours();
    static void leavePass(PassList& list, std::size_t& slot);
    static void setBit(PassList& list, std::size_t slot, std::uint8_t bit, bool on);
    // Whether the passes run it: onEnable sent and not matched by onDisable, enabled, and not
    // being destroyed.
    static bool runs(const Behaviour& b);
    static void compactPass(PassList& list, std::size_t Behaviour::*slot);
    void flushDestroyed();

    static inline Engine* s_current = nullptr;

    FrameClock clock_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<EventSystem> eventSystem_;
    RoutineScheduler scheduler_;
    DelayedCalls delayed_;
    MainThreadQueue mainThread_;
    Backend* backend_ = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    // Every registered behaviour (its place: registrySlot_), null once gone; and the passes.
    std::vector<Behaviour*> registry_;
    std::size_t goneRegistered_ = 0;
    PassList updates_, lateUpdates_;
    std::size_t updatePassDepth_ = 0;
    // The hooks of each phase, in the order they were added. One removed while hooks run is
    // kept (retired) until the outermost run ends, so a run that listed it can still call it.
    static constexpr std::size_t kPhaseCount = static_cast<std::size_t>(Phase::Render) + 1;
    std::array<std::vector<std::unique_ptr<Hook>>, kPhaseCount> hooks_;
    std::vector<std::unique_ptr<Hook>> retiredHooks_;
    std::deque<std::vector<Hook*>> hookRuns_;  // a deque: growing keeps the outer runs in place
    std::size_t hookRunDepth_ = 0;
    int nextHookId_ = 1;
    std::vector<WeakRef<GameObject>> destroyObjects_;
    std::vector<WeakRef<Component>> destroyComponents_;
    WeakRef<PhysicsWorld2D> physicsWorld_;
    bool appPaused_ = false;
    bool suspended_ = false;
    float suspendedTime_ = 0.0f;
    bool quit_ = false;
};

// Shorthands for the current engine's clock.
namespace Time {
inline float deltaTime() { return Engine::get().clock().deltaTime; }
inline float unscaledDeltaTime() { return Engine::get().clock().unscaledDeltaTime; }
inline float time() { return static_cast<float>(Engine::get().clock().time); }
inline float unscaledTime() { return static_cast<float>(Engine::get().clock().unscaledTime); }
inline float realtimeSinceStartup() { return static_cast<float>(Engine::get().clock().realtime); }
inline float timeScale() { return Engine::get().clock().timeScale; }
inline void setTimeScale(float s) { Engine::get().setTimeScale(s); }
inline long long frameCount() { return Engine::get().clock().frameCount; }
}  // namespace Time

}  // namespace engine
