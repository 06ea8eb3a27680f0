/*
 * Spawns pooled effects and starts a routine for each one that gives it back when no particle
 * system under it is alive. The routine runs on after Spawn has returned, so it holds pool and
 * effect by weak reference and looks both up again after waiting.
 */
#include "play/effects/PooledEffect.h"

#include "engine/Engine.h"
#include "engine/anim/ParticleSystem.h"

namespace Trelix6 {

namespace {

bool anyParticlesAlive(engine::GameObject& go) {
    std::vector<engine::ParticleSystem*> systems;
    go.getComponentsInChildren(systems);
    for (auto* ps : systems)
        if (ps->isAlive(false)) return true;
    return false;
}

engine::Routine returnWhenDone(engine::WeakRef<engine::ObjectPool> pool, engine::WeakRef<engine::GameObject> fx) {
    // Waiting comes first, so even an effect without particle systems is not despawned within the
    // Spawn call.
    co_await engine::NextFrame{};
    while (fx.get() && anyParticlesAlive(*fx.get())) co_await engine::NextFrame{};
    // Pool or effect may have gone during the wait, and an effect already back in the pool must
    // not be despawned again.
    if (engine::ObjectPool* p = pool.get())
        if (engine::GameObject* go = fx.get())
            if (p->isSpawned(*go)) p->despawn(*go);
}

}  // namespace

engine::GameObject* PooledEffect::Spawn(engine::ObjectPool* pool, engine::Vector3 position, engine::Vector3 scale,
                                        engine::GameObject* parent) {
    if (!pool) return nullptr;
    engine::GameObject* fx = pool->spawn(position, 0.0f, parent);
    if (!fx) return nullptr;
    fx->transform().setLocalScale(scale);
    engine::Engine::get().startRoutine(returnWhenDone(pool, fx));
    return fx;
}

void PooledEffect::TintParticles(engine::GameObject& effect, engine::Color color) {
    if (auto* ps = effect.getComponent<engine::ParticleSystem>()) ps->setStartColor(color);
    for (auto& child : effect.children())
        if (auto* ps = child->getComponent<engine::ParticleSystem>()) ps->setStartColor(color);
}

}  // namespace Trelix6
