#include "engine/physics/CircleSweep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Below this a distance counts as zero when a direction has to be taken from it.
constexpr float kTinyLength = 1e-7f;
// How far past a face's end its plane test still counts; the vertex test covers the rest.
constexpr float kFaceEndTolerance = 1e-6f;

bool isZero(Vector2 v) { return v.x == 0.0f && v.y == 0.0f; }

// Closest point to p on segment a-b.
Vector2 closestOnSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 e = b - a;
    float len2 = Vector2::dot(e, e);
    if (len2 <= 0.0f) return a;
    float u = Vector2::dot(p - a, e) / len2;
    u = std::clamp(u, 0.0f, 1.0f);
    return a + e * u;
}

}  // namespace

CircleSweep::Separation CircleSweep::separation(std::span<const Vector2> vertices,
                                                std::span<const Vector2> normals, bool solid,
                                                const SweepInput& in) {
    const int n = static_cast<int>(vertices.size());
    const Vector2 p = in.origin;
    if (solid) {
        int best = -1;
        float sMax = -std::numeric_limits<float>::infinity();
        for (int i = 0; i < n; ++i) {
            if (isZero(normals[i])) continue;
            float s = Vector2::dot(normals[i], p - vertices[i]);
            if (s > sMax) { sMax = s; best = i; }
        }
        if (best >= 0 && sMax <= 0.0f) {
            // Inside: the way out is through the nearest face.
            return {sMax, normals[best], p - normals[best] * sMax};
        }
    }
    int bestEdge = 0;
    float bestD2 = std::numeric_limits<float>::infinity();
    Vector2 bestPoint = vertices[0];
    const int edges = n == 2 ? 1 : n;  // a segment has one edge, met from both sides
    for (int i = 0; i < edges; ++i) {
        Vector2 cp = closestOnSegment(p, vertices[i], vertices[(i + 1) % n]);
        Vector2 off = p - cp;
        float d2 = Vector2::dot(off, off);
        if (d2 < bestD2) { bestD2 = d2; bestEdge = i; bestPoint = cp; }
    }
    float d = std::sqrt(bestD2);
    Vector2 normal;
    if (d > kTinyLength) {
        normal = (p - bestPoint) / d;
    } else {
        // On the surface itself: take the face's normal; a hollow piece faces the circle's
        // motion so that it is met from the side it is coming from.
        normal = normals[bestEdge];
        if (!solid && Vector2::dot(normal, in.direction) > 0.0f) normal = -normal;
        if (isZero(normal)) normal = isZero(in.direction) ? Vector2::up() : -in.direction;
    }
    return {d, normal, bestPoint};
}

bool CircleSweep::startContact(const Separation& sep, const SweepInput& in, SweepContact& out,
                               bool& decided) {
    float gap = sep.distance - in.radius;
    decided = true;
    if (gap < -kContactSlop) {
        out = {0.0f, sep.normal, sep.point};
        return true;
    }
    if (gap < 0.0f) {
        // Touching: only motion into the surface is a contact.
        if (Vector2::dot(in.direction, sep.normal) < -kGrazeEpsilon) {
            out = {0.0f, sep.normal, sep.point};
            return true;
        }
        return false;
    }
    decided = false;
    return false;
}

void CircleSweep::sweepFaces(std::span<const Vector2> vertices, std::span<const Vector2> normals,
                             const SweepInput& in, SweepContact& best, bool& found) {
    const int n = static_cast<int>(vertices.size());
    const Vector2 p = in.origin;
    const Vector2 d = in.direction;
    for (int i = 0; i < n; ++i) {
        const Vector2 nrm = normals[i];
        float approach = Vector2::dot(d, nrm);
        if (approach >= -kGrazeEpsilon) continue;  // also skips degenerate faces
        const Vector2 v = vertices[i];
        float gap = Vector2::dot(nrm, p - v) - in.radius;
        if (gap < -kContactSlop) continue;  // behind this face's plane: never crosses it ahead
        float t = std::max(0.0f, gap / -approach);
        if (t > in.maxDistance || (found && t >= best.distance)) continue;
        Vector2 e = vertices[(i + 1) % n] - v;
        Vector2 c = p + d * t;
        float len2 = Vector2::dot(e, e);
        float along = Vector2::dot(c - v, e);
        if (along < -kFaceEndTolerance * len2 || along > (1.0f + kFaceEndTolerance) * len2) continue;
        best = {t, nrm, v + e * std::clamp(along / len2, 0.0f, 1.0f)};
        found = true;
    }
}

void CircleSweep::sweepVertices(std::span<const Vector2> vertices, const SweepInput& in,
                                SweepContact& best, bool& found) {
    const Vector2 p = in.origin;
    const Vector2 d = in.direction;
    const float r = in.radius;
    for (const Vector2 v : vertices) {
        Vector2 q = p - v;
        float b = Vector2::dot(q, d);
        if (b >= 0.0f) continue;  // not closing in on this vertex
        // Distance of closest approach from the perpendicular part: no cancellation when
        // the vertex is far away.
        Vector2 h = q - d * b;
        float disc = r * r - Vector2::dot(h, h);
        if (disc < 0.0f) continue;
        float root = std::sqrt(disc);
        float t = (Vector2::dot(q, q) - r * r) / (root - b);
        t = std::max(0.0f, t);
        if (t > in.maxDistance || (found && t >= best.distance)) continue;
        Vector2 c = p + d * t;
        Vector2 off = c - v;
        float len = off.magnitude();
        if (len <= kTinyLength) continue;
        Vector2 nrm = off / len;
        if (Vector2::dot(d, nrm) >= -kGrazeEpsilon) continue;
        best = {t, nrm, v};
        found = true;
    }
}

bool CircleSweep::sweepConvex(std::span<const Vector2> vertices, std::span<const Vector2> normals,
                              bool solid, const SweepInput& in, SweepContact& out) {
    if (vertices.empty()) return false;
    // The farthest face plane bounds the distance from below; clear of every shape by more
    // than the slop, the circle cannot start in contact and the exact distance is not needed.
    float lowerBound = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (!isZero(normals[i])) lowerBound = std::max(lowerBound, Vector2::dot(normals[i], in.origin - vertices[i]));
    }
    if (!(lowerBound - in.radius > kContactSlop)) {
        bool decided = false;
        bool hit = startContact(separation(vertices, normals, solid, in), in, out, decided);
        if (decided) return hit;
    }
    if (isZero(in.direction)) return false;
    bool found = false;
    SweepContact best;
    // Faces first: where a face and a vertex give the same distance the face's normal wins.
    sweepFaces(vertices, normals, in, best, found);
    sweepVertices(vertices, in, best, found);
    if (found) out = best;
    return found;
}

bool CircleSweep::sweepSegment(Vector2 a, Vector2 b, const SweepInput& in, SweepContact& out) {
    Vector2 e = b - a;
    float len = e.magnitude();
    Vector2 left = len > 0.0f ? Vector2{-e.y / len, e.x / len} : Vector2::zero();
    const Vector2 vertices[2] = {a, b};
    // Edge a->b faces one side, edge b->a the other.
    const Vector2 normals[2] = {-left, left};
    return sweepConvex(vertices, normals, false, in, out);
}

bool CircleSweep::mayReach(const Bounds2D& bounds, const SweepInput& in) {
    const float grow = in.radius + kContactSlop + 1e-3f;
    const Bounds2D b = bounds.expanded(grow);
    const Vector2 p = in.origin;
    // The segment's own bounds first: cheap, and enough for most colliders off the line.
    const Vector2 end = p + in.direction * std::min(in.maxDistance, 1e30f);
    if (std::max(p.x, end.x) < b.min.x || std::min(p.x, end.x) > b.max.x ||
        std::max(p.y, end.y) < b.min.y || std::min(p.y, end.y) > b.max.y) {
        return false;
    }
    // Then the line against the box: the box's corners must not all lie on one side of it.
    const Vector2 d = in.direction;
    if (d.x == 0.0f && d.y == 0.0f) return true;
    float c0 = Vector2::cross(d, b.min - p);
    float c1 = Vector2::cross(d, Vector2{b.max.x, b.min.y} - p);
    float c2 = Vector2::cross(d, b.max - p);
    float c3 = Vector2::cross(d, Vector2{b.min.x, b.max.y} - p);
    float lo = std::min(std::min(c0, c1), std::min(c2, c3));
    float hi = std::max(std::max(c0, c1), std::max(c2, c3));
    return lo <= 0.0f && hi >= 0.0f;
}

}  // namespace engine
