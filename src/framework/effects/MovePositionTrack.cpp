/*
 * Turns timeline time into a local time for each clip and passes them all to the mixer in list
 * order.
 */
#include "framework/effects/MovePositionTrack.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "framework/effects/MovePositionMixerBehaviour.h"

void MovePositionTrack::Evaluate(double time) const {
    engine::GameObject* bound = binding.get();
    if (!bound) return;
    std::vector<MovePositionInput> inputs;
    inputs.reserve(clips.size());
    for (const MovePositionClip& c : clips)
        inputs.push_back({&c.template_, std::clamp(time - c.start, 0.0, std::max(c.duration, 0.0)),
                          c.duration});
    MovePositionMixerBehaviour::ProcessFrame(&bound->transform(), inputs);
}

double MovePositionTrack::Duration() const {
    double end = 0.0;
    for (const MovePositionClip& c : clips) end = std::max(end, c.start + c.duration);
    return end;
}
