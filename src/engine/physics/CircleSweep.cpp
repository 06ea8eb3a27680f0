#include "engine/physics/CircleSweep.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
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

// The box's four faces side by side in one SSE2 register (x86-64 always has it): the start
// of most box sweeps overlaps the box, and whether the centre is inside or in front of a face,
// which face is nearest and whether its contact is made at the start change from one sweep to
// the next. Deciding them lane by lane, with a table for the face, costs a few instructions
// where branches on them would be mispredicted about every other time. Lane operations are
// the very float operations the scalar steps take: maxps(x, y) is `x > y ? x : y`, so
// std::max(a, b) (`a < b ? b : a`) is maxps(b, a) and std::min(a, b) (`b < a ? b : a`) is
// minps(b, a), NaN and zeros alike.
namespace {

struct BoxLanes {
    __m128 start;         // p.x, p.y, p.x, p.y
    __m128 corners;       // min.x, min.y, max.x, max.y
    __m128 boxLessStart;  // min.x - p.x, min.y - p.y, max.x - p.x, max.y - p.y
    __m128 startLessBox;  // p.x - min.x, p.y - min.y, p.x - max.x, p.y - max.y
    __m128 planes;        // plane0 .. plane3: min.y - p.y, p.x - max.x, p.y - max.y, min.x - p.x
};

[[gnu::always_inline]] inline __m128 pairLanes(Vector2 v) {
    static_assert(sizeof(Vector2) == 2 * sizeof(float));
    double both;
    std::memcpy(&both, &v, sizeof both);
    return _mm_castpd_ps(_mm_set1_pd(both));
}

[[gnu::always_inline]] inline BoxLanes boxLanes(const Bounds2D& box, Vector2 p) {
    static_assert(sizeof(Bounds2D) == 4 * sizeof(float));
    float c[4];
    std::memcpy(c, &box, sizeof c);
    BoxLanes l;
    l.start = pairLanes(p);
    l.corners = _mm_loadu_ps(c);
    l.boxLessStart = _mm_sub_ps(l.corners, l.start);
    l.startLessBox = _mm_sub_ps(l.start, l.corners);
    // plane0, plane3, plane1, plane2, then in face order.
    const __m128 mixed = _mm_shuffle_ps(l.boxLessStart, l.startLessBox, _MM_SHUFFLE(3, 2, 0, 1));
    l.planes = _mm_shuffle_ps(mixed, mixed, _MM_SHUFFLE(1, 3, 2, 0));
    return l;
}

// std::max(std::max(plane0, plane1), std::max(plane2, plane3)) in every lane.
[[gnu::always_inline]] inline __m128 largestPlane(__m128 planes) {
    const __m128 pairs = _mm_max_ps(_mm_shuffle_ps(planes, planes, _MM_SHUFFLE(2, 3, 0, 1)), planes);
    const __m128 largest = _mm_max_ss(_mm_movehl_ps(pairs, pairs), pairs);
    return _mm_shuffle_ps(largest, largest, 0);
}

// Face i's first vertex's offset from the start, as lanes of BoxLanes::startLessBox: p - min
// for the bottom face, (p.x - max.x, p.y - min.y) for the right one, p - max, then the left's.
constexpr int kOffsetX[4] = {0, 2, 2, 0};
constexpr int kOffsetY[4] = {1, 1, 3, 3};
// kBoxNormals by coordinate, for a face chosen at run time.
constexpr float kBoxNormalX[4] = {0.0f, 1.0f, 0.0f, -1.0f};
constexpr float kBoxNormalY[4] = {-1.0f, -0.0f, 1.0f, -0.0f};

}  // namespace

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

// The largest magnitude of the box's coordinates and the point's: with min < max on an axis,
// the larger magnitude of the two is the larger of -min and max.
float largestMagnitude(const Bounds2D& b, Vector2 p) {
    return std::max(std::max(std::max(-b.min.x, b.max.x), std::max(-b.min.y, b.max.y)),
                    std::max(std::fabs(p.x), std::fabs(p.y)));
}

// quadSeparation's shortcut for a start outside the box, `plane` the largest plane distance:
// in front of a face (the bottom or top one when plane0 or plane2 is above zero, else the right
// or left one) and clear of its ends by more than the rounding of the corners. The axis is
// chosen by a table, not by a branch: which side a start is on changes from sweep to sweep.
[[gnu::always_inline]] inline bool clearOfFaceEnds(const BoxLanes& l, float plane) {
    const int sideways = (_mm_movemask_ps(_mm_cmpgt_ps(l.planes, _mm_setzero_ps())) & 0b0101) == 0;
    // std::min(p.x - min.x, max.x - p.x), std::min(p.y - min.y, max.y - p.y)
    alignas(16) float clears[4];
    _mm_store_ps(clears, _mm_min_ps(_mm_movehl_ps(l.boxLessStart, l.boxLessStart), l.startLessBox));
    const float clear = clears[sideways];
    // largestMagnitude(box, p). Where the answer counts nothing is NaN (a NaN start fails
    // `clear > 0` or is not outside), so the maxima may be taken in any order, and the sign of
    // a zero changes no comparison below.
    const __m128 sign = _mm_set1_ps(-0.0f);
    const __m128 magnitudes = _mm_max_ps(_mm_xor_ps(l.corners, _mm_movelh_ps(sign, _mm_setzero_ps())),
                                         _mm_andnot_ps(sign, l.start));
    const __m128 pair = _mm_max_ps(magnitudes, _mm_movehl_ps(magnitudes, magnitudes));
    const float slack =
        _mm_cvtss_f32(_mm_max_ss(pair, _mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)))) * 0x1p-22f;
    // Clear of the face's ends, the face's plane distance is the largest one (the others are
    // below zero), so `plane` is std::max(plane0, plane2) or std::max(plane1, plane3) in value.
    return (clear > 0.0f) & (clear * clear > 4.0f * plane * slack + 2e-6f * plane * plane + 64.0f * slack * slack);
}

// Faces, then corners unless they come later, from a start clear of the box (or too far
// from it to be in contact), `planes` the four plane distances. Writes `out` only on a contact.
//
// The faces are swept all four at once, a lane each: each lane takes sweepBoxFace's steps for
// its face (a lane is the same float operations), and of the faces that give a contact the
// first of the nearest is kept, as meeting them one by one in order keeps it. Which faces the
// direction approaches and which of them it meets change from sweep to sweep; lanes and masks
// decide that without a branch. Of a lane's normal and the direction, -dot(direction, normal)
// is d.y, -d.x, -d.y, d.x exactly (the other product is a zero), and an edge's zero coordinate
// is a corner coordinate less itself, +0 as the unturned box's edges have it.
[[gnu::noinline]] bool sweepBoxAhead(const Bounds2D& box, const SweepInput& in, SweepContact& out, __m128 planes) {
    float c[4];
    std::memcpy(c, &box, sizeof c);
    const __m128 corners = _mm_loadu_ps(c);
    const __m128 d = pairLanes(in.direction);
    const __m128 closing =
        _mm_xor_ps(_mm_shuffle_ps(d, d, _MM_SHUFFLE(0, 1, 0, 1)), _mm_setr_ps(0.0f, -0.0f, -0.0f, 0.0f));
    // A circle that does not move approaches no face, nor any vertex (it closes in at 0).
    const __m128 approached = _mm_cmpgt_ps(closing, _mm_set1_ps(CircleSweep::kGrazeEpsilon));
    const __m128 gap = _mm_sub_ps(planes, _mm_set1_ps(in.radius));
    const __m128 notBehind = _mm_cmpnlt_ps(gap, _mm_set1_ps(-CircleSweep::kContactSlop));
    // std::max(0.0f, gap / -approach)
    const __m128 t = _mm_max_ps(_mm_div_ps(gap, closing), _mm_setzero_ps());
    const __m128 inReach = _mm_cmpngt_ps(t, _mm_set1_ps(in.maxDistance));
    // Each face's first vertex and edge, and the edge's length squared (a length squared plus
    // +0 squared).
    const __m128 vx = _mm_shuffle_ps(corners, corners, _MM_SHUFFLE(0, 2, 2, 0));
    const __m128 vy = _mm_shuffle_ps(corners, corners, _MM_SHUFFLE(3, 3, 1, 1));
    const __m128 ex = _mm_sub_ps(_mm_shuffle_ps(corners, corners, _MM_SHUFFLE(0, 0, 2, 2)), vx);
    const __m128 ey = _mm_sub_ps(_mm_shuffle_ps(corners, corners, _MM_SHUFFLE(1, 3, 3, 1)), vy);
    const __m128 len2 = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey));
    // The centre at the contact, and how far along the face it is (times the face's length).
    const __m128 cx = _mm_add_ps(_mm_set1_ps(in.origin.x), _mm_mul_ps(_mm_set1_ps(in.direction.x), t));
    const __m128 cy = _mm_add_ps(_mm_set1_ps(in.origin.y), _mm_mul_ps(_mm_set1_ps(in.direction.y), t));
    const __m128 along = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(cx, vx), ex), _mm_mul_ps(_mm_sub_ps(cy, vy), ey));
    const __m128 onFace = _mm_and_ps(_mm_cmpnlt_ps(along, _mm_mul_ps(_mm_set1_ps(kFaceStartFactor), len2)),
                                     _mm_cmpngt_ps(along, _mm_mul_ps(_mm_set1_ps(kFaceEndFactor), len2)));
    const __m128 met = _mm_and_ps(_mm_and_ps(approached, notBehind), _mm_and_ps(inReach, onFace));
    // t is never NaN (the maximum with zero takes zero for it), so the nearest is a plain minimum.
    const __m128 metAt = _mm_or_ps(_mm_and_ps(met, t), _mm_andnot_ps(met, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    const __m128 half = _mm_min_ps(metAt, _mm_shuffle_ps(metAt, metAt, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m128 nearest = _mm_min_ps(half, _mm_shuffle_ps(half, half, _MM_SHUFFLE(1, 0, 3, 2)));
    const int firsts = _mm_movemask_ps(_mm_and_ps(met, _mm_cmpeq_ps(metAt, nearest)));
    bool found = firsts != 0;
    if (found) {
        const int face = std::countr_zero(static_cast<unsigned>(firsts));
        alignas(16) float lanes[7][4];
        _mm_store_ps(lanes[0], t);
        _mm_store_ps(lanes[1], along);
        _mm_store_ps(lanes[2], len2);
        _mm_store_ps(lanes[3], vx);
        _mm_store_ps(lanes[4], vy);
        _mm_store_ps(lanes[5], ex);
        _mm_store_ps(lanes[6], ey);
        const float distance = lanes[0][face];
        const float faceAlong = lanes[1][face];
        const float faceLength2 = lanes[2][face];
        const Vector2 v{lanes[3][face], lanes[4][face]};
        const Vector2 e{lanes[5][face], lanes[6][face]};
        out = {distance, {kBoxNormalX[face], kBoxNormalY[face]},
               v + e * std::clamp(faceAlong / faceLength2, 0.0f, 1.0f)};
        // boxCornersComeLater, both parts taken.
        const float depths[2] = {c[3] - c[1], c[2] - c[0]};
        const float depth = depths[face & 1];
        if ((distance == 0.0f) | faceContactClearOfCorners(faceAlong, faceLength2, depth,
                                                           largestMagnitude(box, in.origin), out, in))
            return true;
    }
    const std::array<Vector2, 4> vertices{boxVertex<0>(box), boxVertex<1>(box), boxVertex<2>(box), boxVertex<3>(box)};
    sweepVerticesOf(vertices, in, out, found);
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
    return sweepBoxAhead(box, in, out, _mm_setr_ps(plane0, plane1, plane2, plane3));
}

bool CircleSweep::sweepBox(const Bounds2D& box, const SweepInput& in, SweepContact& out) {
    const BoxLanes l = boxLanes(box, in.origin);
    const __m128 largest = largestPlane(l.planes);
    const float lowerBound = _mm_cvtss_f32(largest);
    alignas(16) float planes[4];
    _mm_store_ps(planes, l.planes);
    if (lowerBound - in.radius > kContactSlop)
        return sweepBoxAhead(box, in, out, l.planes);
    // Within the radius and the slop of every face's plane. The separation is through the
    // first face of the largest plane distance when the centre is inside; outside, through
    // the face it is in front of when clear of that face's ends (quadSeparation's shortcut);
    // anywhere else it is the nearest face or vertex (sweepBoxNearCorner).
    // The test of the face's ends is made whether the centre is outside or not: inside or out
    // changes from sweep to sweep, and the test costs less than a branch mispredicted on it.
    if ((lowerBound > 0.0f) & !clearOfFaceEnds(l, lowerBound))
        return sweepBoxNearCorner(box, in, out, planes[0], planes[1], planes[2], planes[3]);
    // Inside, the first face whose plane distance is the largest (the left one when none is,
    // for a NaN start); in front of a face clear of its ends (min < max on both axes), that
    // face is the only one with a plane distance above zero, which makes it the largest.
    const int face =
        std::countr_zero(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(l.planes, largest)) | 0b1000));
    // startContact for the separation through that face, `plane` its plane distance in value:
    // a non-zero one is the dot product bit for bit, a zero one (rare) is taken as the dot product.
    const Vector2 nrm{kBoxNormalX[face], kBoxNormalY[face]};
    float facePlane = planes[face];
    if (facePlane == 0.0f) [[unlikely]] {
        alignas(16) float offsets[4];
        _mm_store_ps(offsets, l.startLessBox);
        facePlane = Vector2::dot(nrm, {offsets[kOffsetX[face]], offsets[kOffsetY[face]]});
    }
    const float gap = facePlane - in.radius;
    const bool decided = gap <= kContactSlop;
    // Both tests made: whether the start makes a contact is decided without a branch.
    if ((gap < -kContactSlop) | (decided & (Vector2::dot(in.direction, nrm) < -kGrazeEpsilon))) {
        out = {0.0f, nrm, in.origin - nrm * facePlane};
        return true;
    }
    if (decided) return false;
    return sweepBoxAhead(box, in, out, l.planes);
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
      movesBoth_(moves_[0] && moves_[1]),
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
