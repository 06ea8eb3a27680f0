/*
 * Hands the current point list to the scene as a chain whenever the base class adds the shape.
 */
#include "engine/colliders/EdgeCollider2D.h"

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

ColliderHandle EdgeCollider2D::addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) {
    return scene.addEdgeChain(points(), desc);
}

}  // namespace engine
