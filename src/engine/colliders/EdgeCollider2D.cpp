#include "engine/colliders/EdgeCollider2D.h"

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

void EdgeCollider2D::setPoints(std::span<const Vector2> points) {
    points_.assign(points.begin(), points.end());
    reshape();
}

ColliderHandle EdgeCollider2D::addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) {
    return scene.addEdgeChain(points_, desc);
}

}  // namespace engine
