#pragma once

#include "engine/colliders/PointListCollider2D.h"

namespace engine {

// An open chain of segments in the object's space.
class EdgeCollider2D : public PointListCollider2D {
public:
    using PointListCollider2D::PointListCollider2D;

protected:
    ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) override;
};

}  // namespace engine
