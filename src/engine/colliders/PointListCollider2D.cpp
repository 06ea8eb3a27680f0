/*
 * Copies the new points before reshape, because reshape re-adds the shape from the stored list.
 */
#include "engine/colliders/PointListCollider2D.h"

namespace engine {

void PointListCollider2D::setPoints(std::span<const Vector2> points) {
    points_.assign(points.begin(), points.end());
    reshape();
}

}  // namespace engine
