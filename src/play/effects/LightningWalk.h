#pragma once

#include "engine/anim/LineRenderer.h"
#include "engine/base/Vector3.h"

// The jagged walk shared by the lightning effects: random kinks from a point toward a target.
class LightningWalk {
public:
    // The most steps of one walk; templates whose steps circle the target stop here.
    static constexpr int kMaxSteps = 64;

    // x then y jittered by up to devation, normalised.
    static engine::Vector3 Randomize(engine::Vector3 newVector, float devation);
    // Appends the walk's points from `from` toward `target` (the target itself is not added).
    // True when the walk hit the step cap before coming within the threshold.
    static bool Walk(engine::LineRenderer& line, engine::Vector3 from, engine::Vector3 target, float arcLength,
                     float arcVariation, float inaccuracy, float lengthThreshold);
};
