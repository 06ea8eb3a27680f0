#include "engine/physics/CircleSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <emmintrin.h>

namespace engine {

namespace {

// Below this a distance counts as zero when a direction has to be taken from it.
constexpr float kTinyLength = 1e-7f;
// How far past a face's end its plane test still counts; the vertex test covers the rest.
constexpr float kFaceEndTolerance = 1e-6f;

bool isZero(Vector2 v) { return v.x == 0.0f && v.y == 0.0f; }

// The vertex test's steps for vertex v once the circle is known to close in on it (b < 0)
// and to pass it within its radius (disc >= 0, or NaN); q = origin - v.
void vertexContact(Vector2 v, Vector2 q, float b, float disc, const SweepInput& in, SweepContact& best,
                   bool& found) {
    const Vector2 p = in.origin;
    const Vector2 d = in.direction;
    const float r = in.radius;
    float root = std::sqrt(disc);
    float t = (Vector2::dot(q, q) - r * r) / (root - b);
    t = std::max(0.0f, t);
    if (t > in.maxDistance || (found && t >= best.distance)) return;
    Vector2 c = p + d * t;
    Vector2 off = c - v;
    float len = off.magnitude();
    if (len <= kTinyLength) return;
    Vector2 nrm = off / len;
    if (Vector2::dot(d, nrm) >= -CircleSweep::kGrazeEpsilon) return;
    best = {t, nrm, v};
    found = true;
}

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
        vertexContact(v, q, b, disc, in, best, found);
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
// through a view of the stored SolidQuad.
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
    return quadNearest(quad, planes, in);
}

template <class Quad>
CircleSweep::Separation CircleSweep::quadNearest(const Quad& quad, const std::array<float, 4>& planes,
                                                 const SweepInput& in) {
    const Vector2 p = in.origin;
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
namespace {

// The test itself, for a contact `along` (times the face's length) a face of squared length
// len2, on a box `depth` deep, `reach` the largest magnitude of the box's and the start's
// coordinates.
bool faceContactClearOfCorners(float along, float len2, float depth, float reach, const SweepContact& best,
                               const SweepInput& in) {
    // The in-face distance times the face's length: squared, the test needs no root and no
    // division, and a part in 1e5 to spare covers the rounding they would have had.
    const float fromEnds = std::min(along, len2 - along);
    const float tolerance = 1e-3f * (1.0f + best.distance + in.radius) + 1e-5f * reach;
    return fromEnds > 0.0f && depth > tolerance &&
           fromEnds * fromEnds > (2.0f * in.radius * tolerance + tolerance * tolerance) * len2 * 1.00001f;
}

}  // namespace

template <class Quad>
bool CircleSweep::cornersComeLater(const Quad& quad, const FaceContact& where, const SweepContact& best,
                                   const SweepInput& in) {
    if (best.distance == 0.0f) return true;
    if (!quad.axisAligned() || where.face < 0) return false;
    const float depth = where.face % 2 == 0 ? quad.y1() - quad.y0() : quad.x1() - quad.x0();
    const float reach = std::max(quad.extent(), std::max(std::fabs(in.origin.x), std::fabs(in.origin.y)));
    return faceContactClearOfCorners(where.along, quad.edgeLength2(where.face), depth, reach, best, in);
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

// The unturned box's sweep: step for step sweepQuadOf on the quad makeQuad would store for
// the box (vertices counter-clockwise from its lower left, an unturned box's normals), without
// the work that cannot change its answer. Face i runs from vertex i to vertex i + 1 (bottom,
// right, top, left) and its normal has one non-zero coordinate, so:
// - for finite coordinates a face's plane distance is a plain difference, equal in value to
//   the dot product the general steps take and different at most in the sign of a zero, which
//   no comparison sees and no step lets through to the answer (a zero gap gives t = +0 either
//   way); where a zero one would become part of the answer it is taken as the dot product;
// - a direction approaches a face (dot product below -kGrazeEpsilon) when one coordinate is
//   beyond kGrazeEpsilon, so only those faces are tried, in the general order;
// - an edge's zero coordinate is a corner coordinate less itself, +0 for finite coordinates.
namespace {

template <int I>
Vector2 boxVertex(const Bounds2D& b) {
    if constexpr (I == 0) return b.min;
    if constexpr (I == 1) return {b.max.x, b.min.y};
    if constexpr (I == 2) return b.max;
    return {b.min.x, b.max.y};
}

template <int I>
Vector2 boxEdge(const Bounds2D& b) {
    if constexpr (I == 0) return {b.max.x - b.min.x, 0.0f};
    if constexpr (I == 1) return {0.0f, b.max.y - b.min.y};
    if constexpr (I == 2) return {b.min.x - b.max.x, 0.0f};
    return {0.0f, b.min.y - b.max.y};
}

// The face's edge length squared: a length squared plus +0 squared is the length squared.
template <int I>
float boxEdgeLength2(const Bounds2D& b) {
    const float length = I % 2 == 0 ? b.max.x - b.min.x : b.max.y - b.min.y;
    return length * length;
}

struct BoxFaceHit {
    int face = -1;
    float along = 0.0f;
    float length2 = 0.0f;
};

// quadFaces' step for a face the direction approaches, `plane` its plane distance in value.
// The best contact so far is kept in `best` itself, which is written only on a contact.
template <int I>
[[gnu::always_inline]] inline void sweepBoxFace(const Bounds2D& b, float plane, const SweepInput& in,
                                                SweepContact& best, bool& found, BoxFaceHit& where) {
    const Vector2 nrm = kBoxNormals[I];
    const float approach = Vector2::dot(in.direction, nrm);
    const float gap = plane - in.radius;
    if (gap < -CircleSweep::kContactSlop) return;
    const float t = std::max(0.0f, gap / -approach);
    if (t > in.maxDistance || (found && t >= best.distance)) return;
    const Vector2 v = boxVertex<I>(b);
    const Vector2 e = boxEdge<I>(b);
    const float len2 = boxEdgeLength2<I>(b);
    const Vector2 c = in.origin + in.direction * t;
    const float along = Vector2::dot(c - v, e);
    if (along < kFaceStartFactor * len2 || along > kFaceEndFactor * len2) return;
    best = {t, nrm, v + e * std::clamp(along / len2, 0.0f, 1.0f)};
    found = true;
    where = {I, along, len2};
}

// The largest magnitude of the box's coordinates and the point's: with min < max on an axis,
// the larger magnitude of the two is the larger of -min and max.
float largestMagnitude(const Bounds2D& b, Vector2 p) {
    return std::max(std::max(std::max(-b.min.x, b.max.x), std::max(-b.min.y, b.max.y)),
                    std::max(std::fabs(p.x), std::fabs(p.y)));
}

// cornersComeLater for the box's face contact.
bool boxCornersComeLater(const Bounds2D& b, const BoxFaceHit& where, const SweepContact& best, const SweepInput& in) {
    if (best.distance == 0.0f) return true;
    const float depth = where.face % 2 == 0 ? b.max.y - b.min.y : b.max.x - b.min.x;
    return faceContactClearOfCorners(where.along, where.length2, depth, largestMagnitude(b, in.origin), best, in);
}

// Faces, then corners unless they come later, from a start clear of the box (or too far
// from it to be in contact). Writes `out` only on a contact.
[[gnu::noinline]] bool sweepBoxAhead(const Bounds2D& box, const SweepInput& in, SweepContact& out, float plane0,
                                     float plane1, float plane2, float plane3) {
    // A circle that does not move approaches no face, nor any vertex (it closes in at 0).
    const Vector2 d = in.direction;
    bool found = false;
    BoxFaceHit where;
    if (d.y > CircleSweep::kGrazeEpsilon) sweepBoxFace<0>(box, plane0, in, out, found, where);
    if (d.x < -CircleSweep::kGrazeEpsilon) sweepBoxFace<1>(box, plane1, in, out, found, where);
    if (d.y < -CircleSweep::kGrazeEpsilon) sweepBoxFace<2>(box, plane2, in, out, found, where);
    if (d.x > CircleSweep::kGrazeEpsilon) sweepBoxFace<3>(box, plane3, in, out, found, where);
    if (found && boxCornersComeLater(box, where, out, in)) return true;
    const std::array<Vector2, 4> corners{boxVertex<0>(box), boxVertex<1>(box), boxVertex<2>(box), boxVertex<3>(box)};
    sweepVerticesOf(corners, in, out, found);
    return found;
}

// quadNearest's step for face I of the box, `plane` its plane distance in value (only its
// magnitude and sign are taken). `farFromBest` as there: a squared distance at or above it
// has a root no nearer than the best.
struct BoxNearest {
    float distance = std::numeric_limits<float>::infinity();
    Vector2 normal = Vector2::up();
    Vector2 point;
    float farFromBest = std::numeric_limits<float>::infinity();
};

float farFrom(float distance) {
    return distance > 1e-18f ? distance * distance * 1.000001f : std::numeric_limits<float>::infinity();
}

template <int I>
void boxNearestStep(const Bounds2D& b, float plane, const SweepInput& in, BoxNearest& best) {
    const Vector2 p = in.origin;
    const Vector2 a = boxVertex<I>(b);
    const Vector2 e = boxEdge<I>(b);
    const float along = Vector2::dot(p - a, e);
    if (along > 0.0f && along < boxEdgeLength2<I>(b)) {
        if (plane < 0.0f) return;
        Vector2 nrm = kBoxNormals[I];
        const float dist = std::fabs(plane);
        if (plane == 0.0f && Vector2::dot(nrm, in.direction) > 0.0f) nrm = -nrm;
        if (dist < best.distance) best = {dist, nrm, p - nrm * dist, farFrom(dist)};
        return;
    }
    const Vector2 v = along <= 0.0f ? a : a + e;
    const Vector2 off = p - v;
    const float d2 = off.sqrMagnitude();
    if (d2 >= best.farFromBest) return;
    const float dist = std::sqrt(d2);
    if (!(dist < best.distance)) return;
    best = {dist, dist > kTinyLength ? off / dist : kBoxNormals[I], v, farFrom(dist)};
}

// startContact for the separation through face I, `plane` its plane distance in value: a
// non-zero one is the dot product bit for bit. `decided` false when the circle is clear.
template <int I>
bool boxStartContact(const Bounds2D& b, float plane, const SweepInput& in, SweepContact& out, bool& decided) {
    const Vector2 nrm = kBoxNormals[I];
    if (plane == 0.0f) plane = Vector2::dot(nrm, in.origin - boxVertex<I>(b));
    const float gap = plane - in.radius;
    decided = gap <= CircleSweep::kContactSlop;
    if (gap < -CircleSweep::kContactSlop ||
        (decided && Vector2::dot(in.direction, nrm) < -CircleSweep::kGrazeEpsilon)) {
        out = {0.0f, nrm, in.origin - nrm * plane};
        return true;
    }
    return false;
}

// The plane distances of the box's faces (bottom, right, top, left) from `p`, and the largest
// of them, which bounds the distance from the box from below.
struct BoxPlanes {
    float plane0, plane1, plane2, plane3;
    float lowerBound;
};

[[gnu::always_inline]] inline BoxPlanes boxPlanes(const Bounds2D& box, Vector2 p) {
    const float plane0 = box.min.y - p.y;
    const float plane1 = p.x - box.max.x;
    const float plane2 = p.y - box.max.y;
    const float plane3 = box.min.x - p.x;
    return {plane0, plane1, plane2, plane3, std::max(std::max(plane0, plane1), std::max(plane2, plane3))};
}

}  // namespace

// Outside the box, in reach of it, and not in front of one face clear of its ends: the
// separation is quadNearest's search of faces and vertices, the rest as from a clear start.
bool CircleSweep::sweepBoxNearCorner(const Bounds2D& box, const SweepInput& in, SweepContact& out, float plane0,
                                     float plane1, float plane2, float plane3) {
    BoxNearest nearest;
    nearest.point = box.min;
    boxNearestStep<0>(box, plane0, in, nearest);
    boxNearestStep<1>(box, plane1, in, nearest);
    boxNearestStep<2>(box, plane2, in, nearest);
    boxNearestStep<3>(box, plane3, in, nearest);
    bool decided = false;
    const bool hit = startContact({nearest.distance, nearest.normal, nearest.point}, in, out, decided);
    if (decided) return hit;
    return sweepBoxAhead(box, in, out, plane0, plane1, plane2, plane3);
}

bool CircleSweep::sweepBoxStepwise(const Bounds2D& box, const SweepInput& in, SweepContact& out) {
    const auto [plane0, plane1, plane2, plane3, lowerBound] = boxPlanes(box, in.origin);
    if (lowerBound - in.radius > kContactSlop) return sweepBoxAhead(box, in, out, plane0, plane1, plane2, plane3);
    return sweepBoxFromStart(box, in, out, plane0, plane1, plane2, plane3, lowerBound);
}

// From a start clear of the box by more than the slop, the general convex sweep's steps: the
// faces the direction approaches, then every corner. No corner is passed by on a face
// contact's account; instead the corners' first two tests (closing in, passing within the
// radius) are taken four at a time, lane for lane the operations the scalar steps take, and
// only a corner that passes both goes on.
bool CircleSweep::sweepBox(const Bounds2D& box, const SweepInput& in, SweepContact& out) {
    const Vector2 p = in.origin;
    const auto [plane0, plane1, plane2, plane3, lowerBound] = boxPlanes(box, p);
    if (!(lowerBound - in.radius > kContactSlop)) [[unlikely]]
        return sweepBoxFromStart(box, in, out, plane0, plane1, plane2, plane3, lowerBound);
    // A circle that does not move approaches no face, nor any corner (it closes in at 0).
    const Vector2 d = in.direction;
    bool found = false;
    BoxFaceHit where;
    if (d.y > kGrazeEpsilon) sweepBoxFace<0>(box, plane0, in, out, found, where);
    if (d.x < -kGrazeEpsilon) sweepBoxFace<1>(box, plane1, in, out, found, where);
    if (d.y < -kGrazeEpsilon) sweepBoxFace<2>(box, plane2, in, out, found, where);
    if (d.x > kGrazeEpsilon) sweepBoxFace<3>(box, plane3, in, out, found, where);
    float corners[4];
    static_assert(sizeof(Bounds2D) == sizeof corners);
    std::memcpy(corners, &box, sizeof corners);
    float start[4];
    static_assert(offsetof(SweepInput, direction) == sizeof(Vector2));
    std::memcpy(start, &in, sizeof start);
    const __m128 lohi = _mm_loadu_ps(corners);  // min.x, min.y, max.x, max.y
    const __m128 moving = _mm_loadu_ps(start);  // origin, direction
    // origin - min and origin - max, and each times the direction; corner i's in lane i,
    // corners being (min.x, min.y), (max.x, min.y), max, (min.x, max.y).
    const __m128 q = _mm_sub_ps(_mm_movelh_ps(moving, moving), lohi);
    const __m128 qd = _mm_mul_ps(q, _mm_movehl_ps(moving, moving));
    const __m128 b = _mm_add_ps(_mm_shuffle_ps(qd, qd, _MM_SHUFFLE(0, 2, 2, 0)),
                                _mm_shuffle_ps(qd, qd, _MM_SHUFFLE(3, 3, 1, 1)));
    const __m128 dx = _mm_shuffle_ps(moving, moving, _MM_SHUFFLE(2, 2, 2, 2));
    const __m128 dy = _mm_shuffle_ps(moving, moving, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128 hx = _mm_sub_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(0, 2, 2, 0)), _mm_mul_ps(dx, b));
    const __m128 hy = _mm_sub_ps(_mm_shuffle_ps(q, q, _MM_SHUFFLE(3, 3, 1, 1)), _mm_mul_ps(dy, b));
    const __m128 disc =
        _mm_sub_ps(_mm_set1_ps(in.radius * in.radius), _mm_add_ps(_mm_mul_ps(hx, hx), _mm_mul_ps(hy, hy)));
    // The scalar steps go on past `b >= 0` and `disc < 0` where those are false, NaN included.
    int closing =
        _mm_movemask_ps(_mm_and_ps(_mm_cmpnge_ps(b, _mm_setzero_ps()), _mm_cmpnlt_ps(disc, _mm_setzero_ps())));
    if (closing == 0) [[likely]]
        return found;
    float bs[4], discs[4];
    _mm_storeu_ps(bs, b);
    _mm_storeu_ps(discs, disc);
    do {
        const int i = std::countr_zero(static_cast<unsigned>(closing));
        closing &= closing - 1;
        const Vector2 v{corners[i == 1 || i == 2 ? 2 : 0], corners[i < 2 ? 1 : 3]};
        vertexContact(v, p - v, bs[i], discs[i], in, out, found);
    } while (closing != 0);
    return found;
}

bool CircleSweep::sweepBoxFromStart(const Bounds2D& box, const SweepInput& in, SweepContact& out, float plane0,
                                    float plane1, float plane2, float plane3, float lowerBound) {
    const Vector2 p = in.origin;
    // Within the radius and the slop of every face's plane. The separation is through the
    // first face of the largest plane distance when the centre is inside; outside, through
    // the face it is in front of when clear of that face's ends (quadSeparation's shortcut);
    // anywhere else it is the nearest face or vertex (sweepBoxNearCorner).
    bool decided = false;
    bool hit = false;
    if (!(lowerBound > 0.0f)) {
        if (plane0 == lowerBound) {
            hit = boxStartContact<0>(box, plane0, in, out, decided);
        } else if (plane1 == lowerBound) {
            hit = boxStartContact<1>(box, plane1, in, out, decided);
        } else if (plane2 == lowerBound) {
            hit = boxStartContact<2>(box, plane2, in, out, decided);
        } else {
            hit = boxStartContact<3>(box, plane3, in, out, decided);
        }
    } else {
        const bool vertical = plane0 > 0.0f || plane2 > 0.0f;
        const float plane = vertical ? std::max(plane0, plane2) : std::max(plane1, plane3);
        const float clear = vertical ? std::min(p.x - box.min.x, box.max.x - p.x) : std::min(p.y - box.min.y, box.max.y - p.y);
        if (!(clear > 0.0f)) return sweepBoxNearCorner(box, in, out, plane0, plane1, plane2, plane3);
        const float slack = largestMagnitude(box, p) * 0x1p-22f;
        if (!(clear * clear > 4.0f * plane * slack + 2e-6f * plane * plane + 64.0f * slack * slack))
            return sweepBoxNearCorner(box, in, out, plane0, plane1, plane2, plane3);
        if (plane0 > 0.0f) {
            hit = boxStartContact<0>(box, plane0, in, out, decided);
        } else if (plane2 > 0.0f) {
            hit = boxStartContact<2>(box, plane2, in, out, decided);
        } else if (plane1 > 0.0f) {
            hit = boxStartContact<1>(box, plane1, in, out, decided);
        } else {
            hit = boxStartContact<3>(box, plane3, in, out, decided);
        }
    }
    if (decided) return hit;
    return sweepBoxAhead(box, in, out, plane0, plane1, plane2, plane3);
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
    : Line(in, {in.direction.x != 0.0f ? 1.0f / in.direction.x : 0.0f,
                in.direction.y != 0.0f ? 1.0f / in.direction.y : 0.0f}) {}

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
