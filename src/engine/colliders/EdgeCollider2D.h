#pragma once

#include <span>
#include <vector>

#include "engine/colliders/Collider2DComponent.h"

namespace engine {

// An open chain of segments in the object's space.
class EdgeCollider2D : public Collider2DComponent {
public:
    EdgeCollider2D() = default;
    explicit EdgeCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::span<const Vector2> points);

protected:
    ColliderHandle addShape(PhysicsScene2D& scene, const ColliderDesc2D& desc) override;

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
