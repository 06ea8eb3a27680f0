/*
 * Provides a 2-D value type for points and directions, with y pointing up and positive angles
 * turning counter-clockwise. The binary operators return new values, while the compound
 * assignments change the vector in place. Distance and normalisation both go through magnitude,
 * which takes the root of sqrMagnitude, so comparing squared lengths saves that root.
 */
#pragma once

#include <cmath>

#include "engine/base/BranchFree.h"

namespace engine {

// Single-precision 2-D vector; every operation is plain float arithmetic so that
// play results are identical on every machine (the build disables FMA contraction).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the components exactly, with no tolerance, so results that differ by one rounding
    // step are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return sqrtNonNegative(sqrMagnitude()); }

    // Unit vector; vectors shorter than 1e-5 normalise to zero.
    Vector2 normalized() const {
        float m = magnitude();
        // The threshold avoids dividing by zero or by a tiny length; callers must expect a zero
        // vector back, not always a length of 1.
        return m > 1e-5f ? Vector2{x / m, y / m} : zero();
    }

    static float dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Positive when b lies counter-clockwise from a: right() with up() gives 1, the reverse order
    // gives -1.
    static float cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
    static float distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Mirror of `dir` about the surface with unit normal `n`.
    static Vector2 reflect(Vector2 dir, Vector2 n) {
        // The normal must have length 1, or the result is scaled wrongly. For dir (1, -1) and n
        // (0, 1) the dot is -1, f is 2 and the result is (1, 1).
        float f = -2.0f * dot(n, dir);
        return {f * n.x + dir.x, f * n.y + dir.y};
    }
    static Vector2 lerp(Vector2 a, Vector2 b, float t) {
        // Clamping keeps the result between the end points: t = 1.5 gives the same as t = 1.
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Counter-clockwise rotation by degrees.
    static Vector2 rotate(Vector2 v, float degrees) {
        float r = degrees * 0.017453292f;
        float c = std::cos(r), s = std::sin(r);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
};

constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }

}  // namespace engine
