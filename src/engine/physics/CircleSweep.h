#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>
#include <span>

#include <emmintrin.h>

#include "engine/base/Vector2.h"
#include "engine/physics/Bounds2D.h"

namespace engine {

// A circle moving along a straight line: centre origin + direction * t for t in
// [0, maxDistance]. direction is a unit vector, or zero for a circle that does not move.
struct SweepInput {
    Vector2 origin;
    Vector2 direction;
    float radius = 0.0f;
    float maxDistance = 0.0f;
};

// The earliest contact of a sweep with one shape.
struct SweepContact {
    float distance = 0.0f;
    Vector2 normal;
    Vector2 point;
};

// Exact circle-versus-shape sweeps in single precision.
//
// Contact rules, shared by every shape:
// - The circle overlaps the shape at the start by more than kContactSlop: contact at
//   distance 0, centre = origin, normal = the way out of the shape (separation normal).
// - The circle starts within kContactSlop of the surface, on either side (touching, allowing
//   for rounding of a centre that was placed on an earlier contact): contact at distance 0,
//   centre = origin, only when it moves into the surface; moving away or along it (within
//   kGrazeEpsilon) reports nothing.
// - Otherwise the first entry into the shape grown by the radius; a graze whose direction
//   is within kGrazeEpsilon (as a cosine) of the surface tangent is no contact.
class CircleSweep {
public:
    static constexpr float kContactSlop = 1e-4f;
    static constexpr float kGrazeEpsilon = 1e-5f;

    // Convex piece: `vertices` in order, `normals[i]` the unit outward normal of the edge
    // from vertex i to vertex i + 1 (wrapping), or zero for a degenerate edge. A solid
    // piece has an inside; a hollow one (a segment, a collapsed polygon) is only its edges.
    static bool sweepConvex(std::span<const Vector2> vertices, std::span<const Vector2> normals, bool solid,
                            const SweepInput& in, SweepContact& out);

    // A solid convex quad whose four faces all have a length (a box, turned or not), with
    // what its sweep needs of the shape worked out once. sweepQuad gives bit for bit what
    // sweepConvex gives for the same vertices and normals, with less work per cast.
    struct SolidQuad {
        std::array<Vector2, 4> vertices;
        std::array<Vector2, 4> normals;
        std::array<Vector2, 4> edges;  // vertex i to vertex i + 1
        std::array<float, 4> edgeLength2;
        std::array<float, 4> faceStart;  // how far before a face's start its plane test counts
        std::array<float, 4> faceEnd;    // and how far along it, past its end
        // An unturned, unmirrored box: vertices counter-clockwise from the lower left, faces
        // bottom, right, top, left, normals as an unturned box's are built. Its corners and
        // its largest coordinate, for the cheap separation of a circle in front of one face.
        bool axisAligned = false;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        float extent = 0.0f;
    };
    // False (and `quad` untouched) when the piece is not a solid quad with four real faces.
    static bool makeQuad(std::span<const Vector2> vertices, std::span<const Vector2> normals, bool solid,
                         SolidQuad& quad);
    static bool sweepQuad(const SolidQuad& quad, const SweepInput& in, SweepContact& out);
    // An unturned box known by its corners, one that makeQuad marks axisAligned: bit for bit
    // what sweepQuad gives for its SolidQuad, without the stored form.
    static bool sweepBox(const Bounds2D& box, const SweepInput& in, SweepContact& out);
    // The same sweep in the steps it was first written in, which pass a box's corners by where
    // a face contact is clear of them; kept to hold sweepBox to, bit for bit.
    static bool sweepBoxStepwise(const Bounds2D& box, const SweepInput& in, SweepContact& out);

    // A two-sided segment.
    static bool sweepSegment(Vector2 a, Vector2 b, const SweepInput& in, SweepContact& out);

    // Cheap conservative test: can the sweep come near bounds at all?
    static bool mayReach(const Bounds2D& bounds, const SweepInput& in);

    // The sweep's centre line, set up once per cast to find where it enters boxes.
    class Line {
    public:
        explicit Line(const SweepInput& in);
        // With 1 / direction per axis given (0 where the line does not move), worked out by
        // the caller; it only sets how far the line can be trusted, so it need not be exact.
        Line(const SweepInput& in, Vector2 inverse);
        // Where the centre line enters `bounds` grown by the radius and a margin, clamped to
        // 0, or infinity when it stays clear of them up to the sweep's distance. Never more
        // than the distance of any contact with a shape inside `bounds`.
        float entry(const Bounds2D& bounds) const;
        // 1 / direction per axis; 0 on an axis the line does not move along.
        Vector2 inverse() const { return inverse_; }

    private:
        Vector2 origin_;
        Vector2 inverse_;  // 1 / direction per axis; 0 on an axis the line does not move along
        bool moves_[2];
        bool movesBoth_;
        float grow_;
        float maxDistance_;
        // The same as lanes: -grow, -grow, grow, grow; the origin and the inverse, twice; the
        // distance in every lane.
        __m128 grow4_;
        __m128 origin4_;
        __m128 inverse4_;
        __m128 maxDistance4_;
    };

private:
    struct Separation {
        float distance;  // signed: negative when the centre is inside a solid piece
        Vector2 normal;
        Vector2 point;
    };
    static Separation separation(std::span<const Vector2> vertices,
                                 std::span<const Vector2> normals, bool solid,
                                 const SweepInput& in);
    static bool startContact(const Separation& sep, const SweepInput& in, SweepContact& out, bool& decided);
    static void sweepFaces(std::span<const Vector2> vertices, std::span<const Vector2> normals, const SweepInput& in,
                           SweepContact& best, bool& found);
    template <class Quad>
    static bool sweepQuadOf(const Quad& quad, const SweepInput& in, SweepContact& out);
    template <class Quad>
    static Separation quadSeparation(const Quad& quad, const std::array<float, 4>& planes, const SweepInput& in);
    // quadSeparation's search of the faces and vertices for the nearest, from outside.
    template <class Quad>
    static Separation quadNearest(const Quad& quad, const std::array<float, 4>& planes, const SweepInput& in);
    // The face contact of the earliest face, with the face and how far along it the contact is.
    struct FaceContact {
        int face = -1;
        float along = 0.0f;
    };
    template <class Quad>
    static void quadFaces(const Quad& quad, const std::array<float, 4>& planes, const SweepInput& in,
                          SweepContact& best, bool& found, FaceContact& where);
    template <class Quad>
    static bool cornersComeLater(const Quad& quad, const FaceContact& where, const SweepContact& best,
                                 const SweepInput& in);
    static void sweepVertices(std::span<const Vector2> vertices, const SweepInput& in, SweepContact& best, bool& found);
    // sweepBox from a start within the radius and the slop of every face's plane.
    static bool sweepBoxFromStart(const Bounds2D& box, const SweepInput& in, SweepContact& out, float plane0,
                                  float plane1, float plane2, float plane3, float lowerBound);
    // sweepBox from a start in reach of the box but beside its faces' ends.
    [[gnu::noinline]] static bool sweepBoxNearCorner(const Bounds2D& box, const SweepInput& in, SweepContact& out,
                                                     float plane0, float plane1, float plane2, float plane3);
};

// Inline: set up once per cast.
inline CircleSweep::Line::Line(const SweepInput& in, Vector2 inverse)
    : origin_(in.origin),
      inverse_{in.direction.x != 0.0f ? inverse.x : 0.0f, in.direction.y != 0.0f ? inverse.y : 0.0f},
      moves_{in.direction.x != 0.0f, in.direction.y != 0.0f},
      movesBoth_(moves_[0] && moves_[1]),
      // As mayReach: the 1e-3 beyond the contact slop also covers the rounding of the entry.
      grow_(in.radius + kContactSlop + 1e-3f),
      maxDistance_(in.maxDistance),
      grow4_(_mm_setr_ps(-grow_, -grow_, grow_, grow_)),
      origin4_(_mm_setr_ps(origin_.x, origin_.y, origin_.x, origin_.y)),
      inverse4_(_mm_setr_ps(inverse_.x, inverse_.y, inverse_.x, inverse_.y)),
      maxDistance4_(_mm_set1_ps(maxDistance_)) {}

// Inline: a cast asks this of every collider it passes.
inline float CircleSweep::Line::entry(const Bounds2D& bounds) const {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (movesBoth_) {
        // The loop below for a line that moves on both axes, without its branches: both axes'
        // (lo - o) * inv and (hi - o) * inv as lanes, each pair ordered by minps and maxps as the
        // swap orders it (minps(b, a) is `a > b ? b : a`), then std::max(std::max(0, x), y) and
        // std::min(std::min(maxDistance, x), y) as maxss and minss take them. Written out, as
        // the compiler would branch on some of these selects, and where a box stands against
        // the line changes from box to box.
        float corners[4];
        static_assert(sizeof(Bounds2D) == sizeof corners);
        std::memcpy(corners, &bounds, sizeof corners);
        const __m128 ends = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(_mm_loadu_ps(corners), grow4_), origin4_), inverse4_);
        const __m128 high = _mm_movehl_ps(ends, ends);
        const __m128 nearer = _mm_min_ps(high, ends);
        const __m128 farther = _mm_max_ps(ends, high);
        const __m128 enterX = _mm_max_ss(nearer, _mm_setzero_ps());
        const float enter = _mm_cvtss_f32(_mm_max_ss(_mm_shuffle_ps(nearer, nearer, 1), enterX));
        const __m128 exitX = _mm_min_ss(farther, maxDistance4_);
        const float exit = _mm_cvtss_f32(_mm_min_ss(_mm_shuffle_ps(farther, farther, 1), exitX));
        return enter <= exit ? enter : inf;
    }
    float enter = 0.0f;
    float exit = maxDistance_;
    const float o[2] = {origin_.x, origin_.y};
    const float inv[2] = {inverse_.x, inverse_.y};
    const float lo[2] = {bounds.min.x - grow_, bounds.min.y - grow_};
    const float hi[2] = {bounds.max.x + grow_, bounds.max.y + grow_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves_[axis]) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return inf;
            continue;
        }
        float a = (lo[axis] - o[axis]) * inv[axis];
        float b = (hi[axis] - o[axis]) * inv[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        exit = std::min(exit, b);
    }
    // Non-finite bounds give NaN here, which fails the test and counts as unreachable.
    return enter <= exit ? enter : inf;
}

}  // namespace engine
