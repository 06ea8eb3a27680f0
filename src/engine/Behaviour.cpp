/*
 * Keeps the engine's pass lists in step with a behaviour's switches and ties its routines to it as
 * their owner. Without a registered engine, the flags change and no one is told.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Behaviour::~Behaviour() {
    if (engine_) engine_->unregisterBehaviour(*this);
}

void Behaviour::update() { plainHookRan_ = true; }

void Behaviour::lateUpdate() { plainHookRan_ = true; }

void Behaviour::noteRunStateChanged() {
    if (engine_) engine_->noteRunState(*this);
}

void Behaviour::changeUpdatePaused(bool paused) {
    updatePaused_ = paused;
    if (engine_) engine_->noteUpdatePaused(*this);
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    noteRunStateChanged();
    // Before creation, or under an inactive object, only the flag and the engine's note change; no
    // activation or deactivation is sent.
    if (!isCreated() || !gameObject().activeInHierarchy() || isDestroying()) return;
    if (on)
        gameObject().activateComponent(*this);
    else
        gameObject().deactivateComponent(*this);
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    return Engine::get().startRoutine(std::move(routine), this);
}

void Behaviour::stopRoutine(RoutineHandle& handle) {
    handle.stop();
    handle.reset();
}

void Behaviour::stopAllRoutines() {
    // With no current engine there is nothing to stop, so the call does nothing.
    if (Engine* e = Engine::current()) e->scheduler().stopAllOf(this);
}

}  // namespace engine
