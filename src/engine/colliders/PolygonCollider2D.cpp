/*
 * Hands the polygon's points to the physics scene and returns the handle it gives.
 */
#include "engine/colliders/PolygonCollider2D.h"

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

ColliderHandle PolygonCollider2D::addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) {
    return scene.addPolygon(points(), desc);
}

}  // namespace engine
