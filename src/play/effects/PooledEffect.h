#pragma once

#include "engine/GameObject.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/pool/ObjectPool.h"

namespace Trelix6 {

// Short-lived effects taken from a pool that go back to it once their particles have ended.
class PooledEffect {
public:
    static constexpr engine::Color kDestroyParticleColor{0.0326f, 0.517f, 0.3555f, 1.0f};

    // Null when there is no pool. parent null: under the pool's object.
    static engine::GameObject* Spawn(engine::ObjectPool* pool, engine::Vector3 position, engine::Vector3 scale,
                                     engine::GameObject* parent = nullptr);
    // Start colour of the effect's particle systems and of its direct children's.
    static void TintParticles(engine::GameObject& effect, engine::Color color);
};

}  // namespace Trelix6
