#pragma once

#include "engine/colliders/Collider2DComponent.h"

namespace engine {

// An axis-aligned (in the object's space) box around the object's origin plus the offset.
class BoxCollider2D : public Collider2DComponent {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vector2 size) : size_(size) {}

    Vector2 size() const { return size_; }
    void setSize(Vector2 size);
    // Both at once, with one physics update.
    void setShape(Vector2 size, Vector2 offset);

protected:
    ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) override;

private:
    Vector2 size_{1.0f, 1.0f};
};

}  // namespace engine
