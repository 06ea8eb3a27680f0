#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace engine {

// One live particle. Positions are in the system's simulation space (see ParticleSystem).
struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float age = 0.0f;
    float lifetime = 1.0f;
    Color startColor = Color::white();
    float startSize = 0.1f;
    Color color = Color::white();  // after fading, for drawing
    float size = 0.1f;             // after size over life, for drawing
};

}  // namespace engine
