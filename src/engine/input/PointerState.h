#pragma once

#include "engine/base/Vector2.h"

namespace engine {

// Touch 0 as seen in the current frame.
struct PointerState {
    enum class Phase { None, Began, Moved, Stationary, Ended };

    bool held = false;           // the finger is on the screen (also in the frame it went down)
    bool downThisFrame = false;
    bool upThisFrame = false;
    Phase phase = Phase::None;
    Vector2 position{};          // reference pixels
    Vector2 screenPosition{};    // window pixels
    Vector2 delta{};             // reference pixels moved since the previous frame
    Vector2 pressPosition{};     // reference pixels where it went down

    // Fingers on the screen: 0 or 1 (only touch 0 is followed). A finger lifted this frame
    // still counts, as its Ended phase is readable in this frame.
    int touchCount() const { return (held || upThisFrame) ? 1 : 0; }
};

}  // namespace engine
