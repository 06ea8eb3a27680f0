#pragma once

#include "engine/base/Vector3.h"

namespace Trelix6 {

// The aim slider's numbers: a slider value 0..1 turns the aim from 85° left of straight
// up, through straight up at the middle, to 85° right.
class AimSlider {
public:
    static constexpr float kMaxAngle = 85.0f;
    static constexpr float kRestValue = 0.5f;

    // (2r − 1) × 85 degrees, the value clamped to 0..1.
    static float AngleOf(float ratio);
    // The up vector turned right by `degrees`: (sin, cos, 0).
    static engine::Vector3 DirectionOf(float degrees);
};

}  // namespace Trelix6
