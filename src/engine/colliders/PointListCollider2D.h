#pragma once

#include <span>
#include <vector>

#include "engine/colliders/Collider2DComponent.h"

namespace engine {

// A collider whose shape is a list of points in the object's space (polygons, edge chains).
class PointListCollider2D : public Collider2DComponent {
public:
    PointListCollider2D() = default;
    explicit PointListCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}

    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::span<const Vector2> points);

private:
    std::vector<Vector2> points_;
};

}  // namespace engine
