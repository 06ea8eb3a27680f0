#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"

namespace engine {

enum class ColliderShape2D { Box = 0, Polygon = 1, EdgeChain = 2 };

// Everything about a new collider apart from its shape. The shape is laid out in the
// body's local space, shifted by `offset`, then scaled, turned by `rotation` (degrees,
// counter-clockwise) and placed at `position`.
struct ColliderDesc2D {
    int layer = 0;                 // 0..31
    bool enabled = true;
    std::uintptr_t owner = 0;      // opaque value for the object that owns the collider
    Vector2 offset;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale = Vector2::one();
};

}  // namespace engine
