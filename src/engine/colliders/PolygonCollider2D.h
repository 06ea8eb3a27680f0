#pragma once

#include "engine/colliders/PointListCollider2D.h"

namespace engine {

// A convex polygon of 3 to 8 points in the object's space.
class PolygonCollider2D : public PointListCollider2D {
public:
    using PointListCollider2D::PointListCollider2D;

protected:
    ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) override;
};

}  // namespace engine
