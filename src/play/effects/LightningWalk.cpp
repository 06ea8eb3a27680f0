/*
 * Builds a jagged line by stepping from a start point toward a target, aiming each step afresh and
 * then knocking it off course at random. No state is kept between calls: points go to the caller's
 * line renderer, and the result tells whether the last point is still outside the threshold.
 */
#include "play/effects/LightningWalk.h"

#include <cmath>

#include "framework/randomize/Selector.h"

using Net::Orvane::Randomize::Selector;

engine::Vector3 LightningWalk::Randomize(engine::Vector3 newVector, float devation) {
    newVector.x += Selector::RandomRange(-1.0f, 1.0f) * devation;
    newVector.y += Selector::RandomRange(-1.0f, 1.0f) * devation;
    const float m = std::sqrt(newVector.x * newVector.x + newVector.y * newVector.y + newVector.z * newVector.z);
    // A vector of 1e-5 or shorter gives zero, which avoids dividing by almost nothing.
    return m > 1e-5f ? newVector / m : engine::Vector3{};
}

bool LightningWalk::Walk(engine::LineRenderer& line, engine::Vector3 from, engine::Vector3 target, float arcLength,
                         float arcVariation, float inaccuracy, float lengthThreshold) {
    engine::Vector3 p = from;
    auto distance = [](engine::Vector3 a, engine::Vector3 b) {
        const engine::Vector3 d = b - a;
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    };
    for (int step = 0; step < kMaxSteps && distance(p, target) > lengthThreshold; ++step) {
        const float len = distance(p, target);
        // The loop condition keeps len above lengthThreshold, so a threshold of zero or more rules
        // out a zero divisor.
        const engine::Vector3 d = (target - p) / len;
        const engine::Vector3 jittered = Randomize(d, inaccuracy);
        const float s = Selector::RandomRange(arcLength * arcVariation, arcLength);
        p += jittered * s;
        line.addPosition(p);
    }
    return distance(p, target) > lengthThreshold;
}
