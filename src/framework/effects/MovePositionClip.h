#pragma once

#include "framework/effects/MovePositionBehaviour.h"

// A move-position clip on a timeline track: its data and where it sits on the timeline.
struct MovePositionClip {
    MovePositionBehaviour template_{};
    double start = 0.0;     // seconds into the timeline
    double duration = 1.0;  // seconds
};
