#pragma once

#include <vector>

#include "engine/Object.h"
#include "framework/effects/MovePositionClip.h"

namespace engine {
class GameObject;
}

// A timeline track of move-position clips bound to one object's transform. The timeline
// that owns it evaluates it at a time (played or set by hand).
class MovePositionTrack {
public:
    engine::WeakRef<engine::GameObject> binding;  // nothing moves while unbound
    std::vector<MovePositionClip> clips;

    // Applies every clip at timeline `time`; a clip's local time is held at its ends.
    void Evaluate(double time) const;
    // The end of the last clip.
    double Duration() const;
};
