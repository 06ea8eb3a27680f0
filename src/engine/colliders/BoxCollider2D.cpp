/*
 * Stores the box's size and, once registered, updates the existing shape in place, so its handle
 * stays the same; until then the stored size waits for addShape.
 */
#include "engine/colliders/BoxCollider2D.h"

#include "engine/physics/PhysicsScene2D.h"

namespace engine {

void BoxCollider2D::setSize(Vector2 size) { setShape(size, offset()); }

void BoxCollider2D::setShape(Vector2 size, Vector2 offset) {
    size_ = size;
    setOffset(offset);
    if (PhysicsScene2D* s = scene()) s->setBox(handle(), size_, offset);
}

ColliderHandle BoxCollider2D::addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) {
    return scene.addBox(size_, desc);
}

}  // namespace engine
