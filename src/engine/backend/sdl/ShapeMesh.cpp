/*
 * Sums the areas of an indexed triangle mesh, taking half the absolute cross product of two edges,
 * so winding does not matter and overlapping triangles count twice.
 */
#include "engine/backend/sdl/ShapeMesh.h"

#include <cmath>

namespace engine {

float ShapeMesh::area() const {
    float sum = 0.0f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vector2 a = vertices[static_cast<std::size_t>(indices[i])].position;
        Vector2 b = vertices[static_cast<std::size_t>(indices[i + 1])].position;
        Vector2 c = vertices[static_cast<std::size_t>(indices[i + 2])].position;
        sum += std::fabs(Vector2::cross(b - a, c - a)) * 0.5f;
    }
    return sum;
}

}  // namespace engine
