#include "engine/physics/CircleSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Below this a distance counts as zero when a direction has to be taken from it.
constexpr float kTinyLength = 1e-7f;
// How far past a face's end its plane test still counts; the vertex test covers the rest.
constexpr float kFaceEndTolerance = 1e-6f;

bool isZero(Vector2 v) { return v.x == 0.0f && v.y == 0.0f; }

// Vertex contacts, for any run of points (a fixed four lets the loop be laid out flat).
template <class Points>
void sweepVerticesOf(const Points& vertices, const SweepInput& in, SweepContact& best, bool& found) {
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
        if (Vector2::dot(d, nrm) >= -CircleSweep::kGrazeEpsilon) continue;
        best = {t, nrm, v};
        found = true;
    }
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
    // Outside (or hollow): the nearest face interior or vertex. A face gives its own normal
    // and plane distance, which stay exact however long the face is.
    const int edges = n == 2 ? 1 : n;  // a segment has one edge, met from both sides
    Separation best{std::numeric_limits<float>::infinity(), Vector2::up(), vertices[0]};
    for (int i = 0; i < edges; ++i) {
        const Vector2 a = vertices[i];
        const Vector2 e = vertices[(i + 1) % n] - a;
        const float len2 = Vector2::dot(e, e);
        const float along = Vector2::dot(p - a, e);
        if (!isZero(normals[i]) && along > 0.0f && along < len2) {
            float plane = Vector2::dot(normals[i], p - a);
            if (solid && plane < 0.0f) continue;  // the far side of a face is not its outside
            Vector2 nrm = plane < 0.0f ? -normals[i] : normals[i];
            float dist = std::fabs(plane);
            if (plane == 0.0f && Vector2::dot(nrm, in.direction) > 0.0f) nrm = -nrm;  // met from the side it comes
            if (dist < best.distance) best = {dist, nrm, p - nrm * dist};
            continue;
        }
        const Vector2 v = along <= 0.0f ? a : a + e;
        const Vector2 off = p - v;
        const float dist = off.magnitude();
        if (!(dist < best.distance)) continue;
        Vector2 nrm;
        if (dist > kTinyLength) {
            nrm = off / dist;
        } else {
            // On the vertex itself: the face's normal, or against the motion.
            nrm = normals[i];
            if (!solid && Vector2::dot(nrm, in.direction) > 0.0f) nrm = -nrm;
            if (isZero(nrm)) nrm = isZero(in.direction) ? Vector2::up() : -in.direction;
        }
        best = {dist, nrm, v};
    }
    return best;
}

bool CircleSweep::startContact(const Separation& sep, const SweepInput& in, SweepContact& out,
                               bool& decided) {
    float gap = sep.distance - in.radius;
    decided = true;
    if (gap < -kContactSlop) {
        out = {0.0f, sep.normal, sep.point};
        return true;
    }
    if (gap <= kContactSlop) {
        // Touching, on either side: only motion into the surface is a contact, and it is
        // met where the circle stands.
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
    sweepVerticesOf(vertices, in, best, found);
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

// The quad's sweep repeats sweepConvex's steps for a solid piece with four faces, in the
// same float operations and order; the plane distances, edges and face-end limits it shares
// between steps are the very values the general code computes each time. It reads its shape
// through a view: a stored SolidQuad, or an unturned box known only by its corners, whose
// edges, limits and normals come out bit for bit as makeQuad would store them.
namespace {

// An unturned, unmirrored box's outward normals, signs of zero included, as a collider
// builds them.
constexpr std::array<Vector2, 4> kBoxNormals{Vector2{0.0f, -1.0f}, Vector2{1.0f, -0.0f}, Vector2{0.0f, 1.0f},
                                             Vector2{-1.0f, -0.0f}};

bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(Vector2 a, Vector2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

constexpr float kFaceStartFactor = -kFaceEndTolerance;
constexpr float kFaceEndFactor = 1.0f + kFaceEndTolerance;

class StoredQuad {
public:
    explicit StoredQuad(const CircleSweep::SolidQuad& q) : q_(q) {}
    const std::array<Vector2, 4>& vertices() const { return q_.vertices; }
    Vector2 vertex(int i) const { return q_.vertices[static_cast<std::size_t>(i)]; }
    Vector2 normal(int i) const { return q_.normals[static_cast<std::size_t>(i)]; }
    Vector2 edge(int i) const { return q_.edges[static_cast<std::size_t>(i)]; }
    float edgeLength2(int i) const { return q_.edgeLength2[static_cast<std::size_t>(i)]; }
    float faceStart(int i) const { return q_.faceStart[static_cast<std::size_t>(i)]; }
    float faceEnd(int i) const { return q_.faceEnd[static_cast<std::size_t>(i)]; }
    bool axisAligned() const { return q_.axisAligned; }
    float x0() const { return q_.x0; }
    float y0() const { return q_.y0; }
    float x1() const { return q_.x1; }
    float y1() const { return q_.y1; }
    float extent() const { return q_.extent; }

private:
    const CircleSweep::SolidQuad& q_;
};

class BoxByCorners {
public:
    explicit BoxByCorners(const Bounds2D& b)
        : v_{b.min, Vector2{b.max.x, b.min.y}, b.max, Vector2{b.min.x, b.max.y}} {}
    const std::array<Vector2, 4>& vertices() const { return v_; }
    Vector2 vertex(int i) const { return v_[static_cast<std::size_t>(i)]; }
    Vector2 normal(int i) const { return kBoxNormals[static_cast<std::size_t>(i)]; }
    Vector2 edge(int i) const { return vertex((i + 1) % 4) - vertex(i); }
    float edgeLength2(int i) const {
        const Vector2 e = edge(i);
        return Vector2::dot(e, e);
    }
    float faceStart(int i) const { return kFaceStartFactor * edgeLength2(i); }
    float faceEnd(int i) const { return kFaceEndFactor * edgeLength2(i); }
    bool axisAligned() const { return true; }
    float x0() const { return v_[0].x; }
    float y0() const { return v_[0].y; }
    float x1() const { return v_[2].x; }
    float y1() const { return v_[2].y; }
    float extent() const {
        return std::max(std::max(std::fabs(v_[0].x), std::fabs(v_[2].x)), std::max(std::fabs(v_[0].y), std::fabs(v_[2].y)));
    }

private:
    std::array<Vector2, 4> v_;
};

}  // namespace

bool CircleSweep::makeQuad(std::span<const Vector2> vertices, std::span<const Vector2> normals, bool solid,
                           SolidQuad& quad) {
    if (!solid || vertices.size() != 4 || normals.size() != 4) return false;
    for (const Vector2 n : normals)
        if (isZero(n)) return false;
    for (int i = 0; i < 4; ++i) {
        quad.vertices[i] = vertices[i];
        quad.normals[i] = normals[i];
        const Vector2 e = vertices[(i + 1) % 4] - vertices[i];
        const float len2 = Vector2::dot(e, e);
        quad.edges[i] = e;
        quad.edgeLength2[i] = len2;
        quad.faceStart[i] = kFaceStartFactor * len2;
        quad.faceEnd[i] = kFaceEndFactor * len2;
    }
    const Vector2 v0 = vertices[0], v2 = vertices[2];
    quad.axisAligned = v0.x < v2.x && v0.y < v2.y && sameBits(vertices[1], Vector2{v2.x, v0.y}) &&
                       sameBits(vertices[3], Vector2{v0.x, v2.y});
    for (int i = 0; i < 4 && quad.axisAligned; ++i) quad.axisAligned = sameBits(normals[i], kBoxNormals[i]);
    quad.x0 = v0.x;
    quad.y0 = v0.y;
    quad.x1 = v2.x;
    quad.y1 = v2.y;
    quad.extent = std::max(std::max(std::fabs(v0.x), std::fabs(v2.x)), std::max(std::fabs(v0.y), std::fabs(v2.y)));
    return true;
}

template <class Quad>
CircleSweep::Separation CircleSweep::quadSeparation(const Quad& quad, const std::array<float, 4>& planes,
                                                    const SweepInput& in) {
    const Vector2 p = in.origin;
    int inside = -1;
    float sMax = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        if (planes[i] > sMax) {
            sMax = planes[i];
            inside = i;
        }
    }
    if (inside >= 0 && sMax <= 0.0f) return {sMax, quad.normal(inside), p - quad.normal(inside) * sMax};
    if (quad.axisAligned()) {
        // In front of one face of a box and clear of its ends: every other face is behind the
        // circle or farther, and every corner farther than the face by more than the rounding
        // of its distance (the corners met through an edge may sit a rounding off the face's
        // line, `slack` covers that), so the face is what the loop below would choose.
        int face = -1;
        float clear = 0.0f;  // how far inside the face's ends
        if (planes[0] > 0.0f || planes[2] > 0.0f) {
            face = planes[0] > 0.0f ? 0 : 2;
            clear = std::min(p.x - quad.x0(), quad.x1() - p.x);
        } else if (planes[1] > 0.0f || planes[3] > 0.0f) {
            face = planes[1] > 0.0f ? 1 : 3;
            clear = std::min(p.y - quad.y0(), quad.y1() - p.y);
        }
        if (face >= 0 && clear > 0.0f) {
            const float plane = planes[face];
            const float slack = std::max(quad.extent(), std::max(std::fabs(p.x), std::fabs(p.y))) * 0x1p-22f;
            if (clear * clear > 4.0f * plane * slack + 2e-6f * plane * plane + 64.0f * slack * slack)
                return {plane, quad.normal(face), p - quad.normal(face) * plane};
        }
    }
    Separation best{std::numeric_limits<float>::infinity(), Vector2::up(), quad.vertex(0)};
    // A squared distance at or above this has a root no nearer than the best, however the
    // root rounds; such a vertex is passed without taking it.
    float farFromBest = std::numeric_limits<float>::infinity();
    auto boundFor = [](float distance) {
        return distance > 1e-18f ? distance * distance * 1.000001f : std::numeric_limits<float>::infinity();
    };
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = quad.vertex(i);
        const Vector2 e = quad.edge(i);
        const float along = Vector2::dot(p - a, e);
        if (along > 0.0f && along < quad.edgeLength2(i)) {
            const float plane = planes[i];
            if (plane < 0.0f) continue;
            Vector2 nrm = quad.normal(i);
            float dist = std::fabs(plane);
            if (plane == 0.0f && Vector2::dot(nrm, in.direction) > 0.0f) nrm = -nrm;
            if (dist < best.distance) {
                best = {dist, nrm, p - nrm * dist};
                farFromBest = boundFor(dist);
            }
            continue;
        }
        const Vector2 v = along <= 0.0f ? a : a + e;
        const Vector2 off = p - v;
        const float d2 = off.sqrMagnitude();
        if (d2 >= farFromBest) continue;
        const float dist = std::sqrt(d2);
        if (!(dist < best.distance)) continue;
        best = {dist, dist > kTinyLength ? off / dist : quad.normal(i), v};
        farFromBest = boundFor(dist);
    }
    return best;
}

template <class Quad>
void CircleSweep::quadFaces(const Quad& quad, const std::array<float, 4>& planes, const SweepInput& in,
                            SweepContact& best, bool& found, FaceContact& where) {
    const Vector2 p = in.origin;
    const Vector2 d = in.direction;
    for (int i = 0; i < 4; ++i) {
        const Vector2 nrm = quad.normal(i);
        float approach = Vector2::dot(d, nrm);
        if (approach >= -kGrazeEpsilon) continue;
        float gap = planes[i] - in.radius;
        if (gap < -kContactSlop) continue;
        float t = std::max(0.0f, gap / -approach);
        if (t > in.maxDistance || (found && t >= best.distance)) continue;
        const Vector2 v = quad.vertex(i);
        const Vector2 e = quad.edge(i);
        Vector2 c = p + d * t;
        float along = Vector2::dot(c - v, e);
        if (along < quad.faceStart(i) || along > quad.faceEnd(i)) continue;
        best = {t, nrm, v + e * std::clamp(along / quad.edgeLength2(i), 0.0f, 1.0f)};
        found = true;
        where = {i, along};
    }
}

// Once a box's face is met, a corner could only come first if the contact were near that
// corner: until the face is met the circle is farther than its radius from the whole box, and
// from there a corner at in-face distance s on the face (or behind it by the box's depth) is
// still sqrt(r^2 + s^2) - r (or the depth) of travel away. When that travel is well beyond the
// rounding of both contact distances, the corners are not worth their roots. A contact at the
// start cannot be bettered at all.
template <class Quad>
bool CircleSweep::cornersComeLater(const Quad& quad, const FaceContact& where, const SweepContact& best,
                                   const SweepInput& in) {
    if (best.distance == 0.0f) return true;
    if (!quad.axisAligned() || where.face < 0) return false;
    const float len2 = quad.edgeLength2(where.face);
    // The in-face distance times the face's length: squared, the test needs no root and no
    // division, and a part in 1e5 to spare covers the rounding they would have had.
    const float fromEnds = std::min(where.along, len2 - where.along);
    const float depth = where.face % 2 == 0 ? quad.y1() - quad.y0() : quad.x1() - quad.x0();
    const float reach = std::max(quad.extent(), std::max(std::fabs(in.origin.x), std::fabs(in.origin.y)));
    const float tolerance = 1e-3f * (1.0f + best.distance + in.radius) + 1e-5f * reach;
    return fromEnds > 0.0f && depth > tolerance &&
           fromEnds * fromEnds > (2.0f * in.radius * tolerance + tolerance * tolerance) * len2 * 1.00001f;
}

template <class Quad>
bool CircleSweep::sweepQuadOf(const Quad& quad, const SweepInput& in, SweepContact& out) {
    std::array<float, 4> planes;
    float lowerBound = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < 4; ++i) {
        planes[i] = Vector2::dot(quad.normal(i), in.origin - quad.vertex(i));
        lowerBound = std::max(lowerBound, planes[i]);
    }
    if (!(lowerBound - in.radius > kContactSlop)) {
        bool decided = false;
        bool hit = startContact(quadSeparation(quad, planes, in), in, out, decided);
        if (decided) return hit;
    }
    if (isZero(in.direction)) return false;
    bool found = false;
    SweepContact best;
    FaceContact where;
    quadFaces(quad, planes, in, best, found, where);
    if (!found || !cornersComeLater(quad, where, best, in)) sweepVerticesOf(quad.vertices(), in, best, found);
    if (found) out = best;
    return found;
}

bool CircleSweep::sweepQuad(const SolidQuad& quad, const SweepInput& in, SweepContact& out) {
    return sweepQuadOf(StoredQuad(quad), in, out);
}

bool CircleSweep::sweepBox(const Bounds2D& box, const SweepInput& in, SweepContact& out) {
    return sweepQuadOf(BoxByCorners(box), in, out);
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

CircleSweep::Line::Line(const SweepInput& in)
    : origin_(in.origin),
      inverse_{in.direction.x != 0.0f ? 1.0f / in.direction.x : 0.0f, in.direction.y != 0.0f ? 1.0f / in.direction.y : 0.0f},
      moves_{in.direction.x != 0.0f, in.direction.y != 0.0f},
      // As mayReach: the 1e-3 beyond the contact slop also covers the rounding of the entry.
      grow_(in.radius + kContactSlop + 1e-3f),
      maxDistance_(in.maxDistance) {}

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
