#pragma once

#include <span>

#include "framework/effects/MovePositionBehaviour.h"

namespace engine {
class Transform;
}

// One clip's input to the mixer in one frame.
struct MovePositionInput {
    const MovePositionBehaviour* behaviour = nullptr;
    double localTime = 0.0;
    double duration = 0.0;
};

// Applies the clips of a move-position track to the bound transform, in input order; clip
// weights are not used, so with overlapping clips the last input decides.
class MovePositionMixerBehaviour {
public:
    static void ProcessFrame(engine::Transform* bound, std::span<const MovePositionInput> inputs);
    // Progress through a clip, 0..1; a clip without length counts as finished.
    static float Progress(double localTime, double duration);
};
