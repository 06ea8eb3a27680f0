#pragma once

// A hit record of another layer, named by its owner alone, as the collider layer's is: what
// tests give PhysicsScene2D::castInto to check a cast into a record other than the scene's own.

#include <cstdint>

#include "engine/base/Vector2.h"
#include "engine/physics/ColliderHandle.h"

namespace trelix::test {

struct OwnerHit {
    std::uintptr_t owner = 0;
    engine::Vector2 centroid;
    engine::Vector2 point;
    engine::Vector2 normal;
    float distance = 0.0f;
};
// Found by the cast through the record's namespace.
inline void setCastHitCollider(OwnerHit& hit, engine::ColliderHandle, std::uintptr_t owner) { hit.owner = owner; }

}  // namespace trelix::test
