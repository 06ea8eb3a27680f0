#pragma once

#include "engine/Object.h"
#include "engine/base/Vector2.h"

namespace engine {

class GameObject;

// What a pointer handler is told about touch 0. Positions are reference pixels.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};
    Vector2 screenPosition{};
    Vector2 pressPosition{};
    Vector2 delta{};                 // since the previous frame
    WeakRef<GameObject> hit;         // the topmost widget under the pointer now
    WeakRef<GameObject> pressed;     // the object that took the press
    bool dragging = false;
};

}  // namespace engine
