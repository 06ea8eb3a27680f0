/*
 * Watches the object's particle system from a routine started at each enabling, and hands the
 * object back once the system is dead or missing.
 */
#include "framework/effects/AutoParticleDestroyer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/ParticleSystem.h"

namespace Net::Orvane::Halcyx {

void AutoParticleDestroyer::onCreate() {
    ThisParticleSystem = gameObject().getComponent<engine::ParticleSystem>();
}

void AutoParticleDestroyer::onEnable() { startRoutine(etorWatch()); }

engine::Routine AutoParticleDestroyer::etorWatch() {
    co_await engine::NextFrame{};
    for (;;) {
        const engine::ParticleSystem* ps = ThisParticleSystem.get();
        // Just this flag is kept across the wait; the pointer is fetched anew each round because
        // the system may be destroyed between frames.
        const bool alive = ps && ps->isAlive(true);
        co_await engine::NextFrame{};
        if (!alive) break;
    }
    HandBack();
}

void AutoParticleDestroyer::HandBack() {
    if (DestroyAction)
        DestroyAction(this);
    else
        engine::Engine::get().destroy(gameObject());
}

}  // namespace Net::Orvane::Halcyx
