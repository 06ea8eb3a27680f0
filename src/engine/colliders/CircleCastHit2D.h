#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/physics/ColliderHandle.h"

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

// A collider's owner in the physics scene is its component.
inline void setCastHitCollider(CircleCastHit2D& hit, ColliderHandle, std::uintptr_t owner) {
    hit.collider = reinterpret_cast<Collider2DComponent*>(owner);
}

}  // namespace engine
