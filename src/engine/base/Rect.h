/*
 * A plain value type that stores one corner and a size and computes the other points on demand.
 */
#pragma once

#include "engine/base/Vector2.h"

namespace engine {

// Axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float ax, float ay, float w, float h) : x(ax), y(ay), width(w), height(h) {}

    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Left and bottom edges are inside, right and top edges outside: Rect(0, 0, 2, 2) contains (0,
    // 0) but not (2, 1). A zero width or height contains nothing.
    constexpr bool contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
