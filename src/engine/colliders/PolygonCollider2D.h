#pragma once

#include <span>
#include <vector>

#include "engine/colliders/Collider2DComponent.h"

namespace engine {

// A convex polygon of 3 to 8 points in the object's space.
class PolygonCollider2D : public Collider2DComponent {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::span<const Vector2> points);

protected:
    ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
