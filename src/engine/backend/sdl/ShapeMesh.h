#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace engine {

// Coloured triangles in reference pixels (origin lower left), ready to be mapped into the
// window and drawn in one batch.
struct ShapeMesh {
    struct Vertex {
        Vector2 position;
        Color color;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    std::size_t triangleCount() const { return indices.size() / 3; }
    int add(Vector2 p, Color c) {
        vertices.push_back({p, c});
        return static_cast<int>(vertices.size()) - 1;
    }
    void triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // Sum of the triangles' areas (tests and coverage checks).
    float area() const;
};

}  // namespace engine
