#pragma once

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/physics/ColliderHandle.h"

namespace engine {

// One collider met by a circle cast, at its earliest contact.
struct CastHit2D {
    ColliderHandle collider;
    Vector2 centroid;  // the circle's centre at contact
    Vector2 point;     // the contact point on the collider's surface
    Vector2 normal;    // unit surface normal at the contact, pointing toward the circle
    float distance = 0.0f;  // how far the centre travelled before contact; 0 for a start overlap
    std::uintptr_t owner = 0;  // the collider's owner at the time of the cast
};

// How a cast names the collider of a hit it keeps.
inline void setCastHitCollider(CastHit2D& hit, ColliderHandle collider, std::uintptr_t owner) {
    hit.collider = collider;
    hit.owner = owner;
}

}  // namespace engine
