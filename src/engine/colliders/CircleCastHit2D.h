#pragma once

#include "engine/base/Vector2.h"

namespace engine {

class Collider2DComponent;

// One collider met by Physics2D::CircleCast, with the component that owns it.
struct CircleCastHit2D {
    Collider2DComponent* collider = nullptr;
    Vector2 centroid;  // the circle's centre at contact
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
};

}  // namespace engine
