/*
 * Turns each clip's local time into a 0..1 progress and writes the interpolated position straight
 * to the bound transform.
 */
#include "framework/effects/MovePositionMixerBehaviour.h"

#include <algorithm>

#include "engine/Transform.h"
#include "framework/helpers/WorldPosition.h"

float MovePositionMixerBehaviour::Progress(double localTime, double duration) {
    // Written as a negation so that NaN also counts as finished. Otherwise 0.5 s of 2 s gives
    // 0.25.
    if (!(duration > 0.0)) return 1.0f;
    return static_cast<float>(std::clamp(localTime / duration, 0.0, 1.0));
}

void MovePositionMixerBehaviour::ProcessFrame(engine::Transform* bound,
                                              std::span<const MovePositionInput> inputs) {
    if (!bound) return;
    for (const MovePositionInput& in : inputs) {
        if (!in.behaviour) continue;
        const MovePositionBehaviour& b = *in.behaviour;
        const float t = Progress(in.localTime, in.duration);
        // Read again for each input, so a held axis keeps what the previous input has just
        // written.
        const engine::Vector3 now = bound->position();
        const engine::Vector3 from = b.beginPosition, to = b.endPosition;
        const float x = b.holdXOffset ? now.x : from.x + (to.x - from.x) * t;
        const float y = b.holdYOffset ? now.y : from.y + (to.y - from.y) * t;
        const float z = b.holdZOffset ? WorldPosition::ParentZ(*bound) : from.z + (to.z - from.z) * t;
        bound->setPosition({x, y, z});
    }
}
