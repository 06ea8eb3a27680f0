#pragma once

#include <algorithm>

#include "engine/base/Vector2.h"

namespace engine {

// Axis-aligned bounds given by their corners (min <= max on both axes when not empty).
struct Bounds2D {
    Vector2 min;
    Vector2 max;

    constexpr Vector2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
    constexpr Vector2 size() const { return {max.x - min.x, max.y - min.y}; }

    Bounds2D expanded(float amount) const {
        return {{min.x - amount, min.y - amount}, {max.x + amount, max.y + amount}};
    }
    void encapsulate(Vector2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    constexpr bool operator==(const Bounds2D&) const = default;
};

}  // namespace engine
