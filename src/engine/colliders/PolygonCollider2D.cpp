#include "engine/colliders/PolygonCollider2D.h"

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

void PolygonCollider2D::setPoints(std::span<const Vector2> points) {
    points_.assign(points.begin(), points.end());
    reshape();
}

ColliderHandle PolygonCollider2D::addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) {
    return scene.addPolygon(points_, desc);
}

}  // namespace engine
