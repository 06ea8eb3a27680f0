#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class ParticleSystem;
}

namespace Net::Orvane::Halcyx {

// Ends a particle effect in the frame after its system (with its children) is first found
// no longer alive: back to its pool through DestroyAction, or destroyed.
class AutoParticleDestroyer : public engine::Behaviour {
public:
    std::function<void(AutoParticleDestroyer*)> DestroyAction;
    engine::WeakRef<engine::ParticleSystem> ThisParticleSystem;
    std::vector<engine::WeakRef<engine::ParticleSystem>> AllParticleSystems;  // scene data, unused

    void onCreate() override;
    void onEnable() override;

private:
    engine::Routine etorWatch();
    void HandBack();
};

}  // namespace Net::Orvane::Halcyx
