// The unturned box's own sweep against the general convex sweep of the same corners and
// normals: from starts deep inside, just inside, touching, just clear and far, near corners
// and along faces, with directions along the axes, within the graze allowance of them and
// still, both must give the same answer bit for bit, and leave the contact alone on a miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/physics/CircleSweep.h"
#include "support/SeededRandom.h"
#include "support/SweepBits.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;
using trelix::test::OnMiss;
using trelix::test::sameSweepBits;

// An unturned box's outward normals as a collider builds them (signs of zero included).
constexpr std::array<Vector2, 4> kNormals{Vector2{0.0f, -1.0f}, Vector2{1.0f, -0.0f}, Vector2{0.0f, 1.0f},
                                          Vector2{-1.0f, -0.0f}};

std::array<Vector2, 4> cornersOf(const Bounds2D& b) {
    return {b.min, Vector2{b.max.x, b.min.y}, b.max, Vector2{b.min.x, b.max.y}};
}

Bounds2D makeBox(Random& rng) {
    const float far = std::array<float, 4>{0.0f, 1.0f, 14.0f, 3000.0f}[static_cast<std::size_t>(rng.below(4))];
    Vector2 lo{rng.range(-far, far), rng.range(-far, far)};
    // Corners on the axes, where a zero's sign can show in a contact point.
    if (rng.below(6) == 0) lo.x = rng.below(2) == 0 ? 0.0f : -0.0f;
    if (rng.below(6) == 0) lo.y = rng.below(2) == 0 ? 0.0f : -0.0f;
    const float w = std::array<float, 4>{0.6f, 0.02f, 27.04f, 0.0f}[static_cast<std::size_t>(rng.below(4))];
    const float h = std::array<float, 4>{0.6f, 0.02f, 10.0f, 0.0f}[static_cast<std::size_t>(rng.below(4))];
    Vector2 size{w != 0.0f ? w : rng.range(0.01f, 3.0f), h != 0.0f ? h : rng.range(0.01f, 3.0f)};
    return {lo, lo + size};
}

// Where the cast starts: 0 deep inside, 1 on a face pushed in or out by a little, 2 at a
// corner pushed by a little, 3 in front of a face near its ends, 4 clear of the box.
Vector2 makeOrigin(Random& rng, const Bounds2D& b, float radius, int& kind) {
    const std::array<Vector2, 4> c = cornersOf(b);
    const float nudges[] = {0.0f, 1e-7f, -1e-7f, 1e-6f, -1e-6f, 5e-5f, -5e-5f, 1e-4f, -1e-4f, 1.1e-4f, -1.1e-4f,
                            2e-4f, -2e-4f, 0.01f, -0.01f, -0.2f};
    const float nudge = nudges[rng.below(static_cast<int>(std::size(nudges)))];
    kind = rng.below(5);
    const int face = rng.below(4);
    const Vector2 a = c[static_cast<std::size_t>(face)], e = c[static_cast<std::size_t>((face + 1) % 4)] - a;
    const Vector2 out = kNormals[static_cast<std::size_t>(face)];
    switch (kind) {
        case 0: return b.center() + Vector2{rng.range(-0.5f, 0.5f), rng.range(-0.5f, 0.5f)} * std::min(b.size().x, b.size().y);
        case 1: return a + e * rng.range(0.0f, 1.0f) + out * (radius + nudge);
        case 2: {
            const Vector2 diagonal = (out + kNormals[static_cast<std::size_t>((face + 3) % 4)]).normalized();
            return a + diagonal * (radius + nudge);
        }
        case 3: {
            const float end = std::array<float, 6>{0.0f, 1e-6f, 1e-5f, 1e-3f, 0.05f, -1e-5f}[static_cast<std::size_t>(rng.below(6))];
            const Vector2 unit = e.normalized();
            return a + unit * end + out * (radius + nudge * static_cast<float>(rng.below(3)));
        }
        default: return b.center() + Vector2{rng.range(-4.0f, 4.0f), rng.range(-4.0f, 4.0f)} * std::max(1.0f, b.size().x);
    }
}

Vector2 makeDirection(Random& rng) {
    const int kind = rng.below(8);
    if (kind == 0) return Vector2{};
    if (kind == 1) {
        // Along an axis, with either zero's sign across it.
        const float z = rng.below(2) == 0 ? 0.0f : -0.0f;
        const float one = rng.below(2) == 0 ? 1.0f : -1.0f;
        return rng.below(2) == 0 ? Vector2{one, z} : Vector2{z, one};
    }
    if (kind == 2) {
        // Within the graze allowance of an axis, or just beyond it.
        const float tilt = std::array<float, 5>{5e-6f, -5e-6f, 1e-5f, 1.2e-5f, -3e-5f}[static_cast<std::size_t>(rng.below(5))];
        const float one = rng.below(2) == 0 ? 1.0f : -1.0f;
        const Vector2 d = rng.below(2) == 0 ? Vector2{one, tilt} : Vector2{tilt, one};
        return d.normalized();
    }
    const float angle = rng.range(0.0f, 6.2831853f);
    return Vector2{std::cos(angle), std::sin(angle)}.normalized();
}

TEST(BoxSweep, GivesWhatTheConvexSweepGivesBitForBit) {
    Random rng(20261228u);
    int hits = 0, starts = 0, misses = 0;
    std::array<int, 5> kinds{};
    constexpr int kBoxes = 4000;
    for (int shape = 0; shape < kBoxes; ++shape) {
        const Bounds2D box = makeBox(rng);
        const std::array<Vector2, 4> corners = cornersOf(box);
        CircleSweep::SolidQuad quad{};
        ASSERT_TRUE(CircleSweep::makeQuad(corners, kNormals, true, quad));
        ASSERT_TRUE(quad.axisAligned);
        for (int cast = 0; cast < 50; ++cast) {
            SweepInput in;
            in.radius = std::array<float, 5>{0.0f, 0.09f, 0.1f, 0.5f, 2.0f}[static_cast<std::size_t>(rng.below(5))];
            int kind = 0;
            in.origin = makeOrigin(rng, box, in.radius, kind);
            if (rng.below(8) == 0) in.origin.x = rng.below(2) == 0 ? 0.0f : -0.0f;
            in.direction = makeDirection(rng);
            if (kind == 4 && rng.below(2) == 0) {
                // From afar toward a point on or near the box.
                const Vector2 aim = corners[static_cast<std::size_t>(rng.below(4))] +
                                    Vector2{rng.range(-0.3f, 0.3f), rng.range(-0.3f, 0.3f)};
                const Vector2 to = aim - in.origin;
                if (to.magnitude() > 1e-3f) in.direction = to.normalized();
            }
            in.maxDistance = std::array<float, 5>{0.0f, 0.214f, 5.0f, 9999.0f, std::numeric_limits<float>::infinity()}
                [static_cast<std::size_t>(rng.below(5))];
            // A miss must leave the contact as it was.
            const SweepContact untouched{-7.0f, {-7.0f, -7.0f}, {-7.0f, -7.0f}};
            SweepContact general = untouched, special = untouched, stored = untouched;
            const bool g = CircleSweep::sweepConvex(corners, kNormals, true, in, general);
            const bool b = CircleSweep::sweepBox(box, in, special);
            ASSERT_TRUE(sameSweepBits(g, general, b, special, OnMiss::Compare))
                << "box " << shape << " cast " << cast << " kind " << kind;
            const bool q = CircleSweep::sweepQuad(quad, in, stored);
            ASSERT_TRUE(sameSweepBits(g, general, q, stored, OnMiss::Compare))
                << "box " << shape << " cast " << cast << " kind " << kind;
            hits += g;
            starts += g && general.distance == 0.0f;
            misses += !g;
            ++kinds[static_cast<std::size_t>(kind)];
        }
    }
    // Every kind of start is met, and neither hits, starts in contact nor misses are rare.
    for (int k : kinds) EXPECT_GT(k, kBoxes * 5);
    EXPECT_GT(hits, kBoxes * 10);
    EXPECT_GT(starts, kBoxes * 5);
    EXPECT_GT(misses, kBoxes * 5);
}

// The starts a ball's casts make on a full board, where a sweep's answer turns on a single
// comparison: centres placed where an earlier sweep met a brick (touching it to the rounding),
// centres inside bricks and exactly on a face's or a corner's line (a plane distance of zero,
// of either sign), and aims that meet two faces at the same distance (exactly at a corner,
// the ball's radius or none). Both sweeps must agree bit for bit here too.
TEST(BoxSweep, AgreesWithTheConvexSweepWhereOneComparisonDecides) {
    Random rng(20261229u);
    int ties = 0, zeroPlanes = 0, fromContacts = 0;
    for (int shape = 0; shape < 3000; ++shape) {
        const int col = rng.below(11), row = rng.below(13);
        const Vector2 centre{-3.2f + 0.64f * static_cast<float>(col), -4.16f + 0.64f * static_cast<float>(row)};
        const Bounds2D box{centre - Vector2{0.3f, 0.3f}, centre + Vector2{0.3f, 0.3f}};
        const std::array<Vector2, 4> corners = cornersOf(box);
        for (int cast = 0; cast < 40; ++cast) {
            SweepInput in;
            in.radius = rng.below(4) == 0 ? 0.0f : 0.09f;
            in.maxDistance = rng.pick(std::array<float, 3>{15.0f / 70.0f, 9999.0f, 0.0f});
            const int kind = rng.below(4);
            const float angle = rng.range(0.0f, 6.2831853f);
            in.direction = Vector2{std::cos(angle), std::sin(angle)}.normalized();
            if (kind == 0) {
                // Where a sweep from afar met the brick, heading on or back.
                SweepInput approach = in;
                approach.origin = box.center() - in.direction * rng.range(0.5f, 3.0f) +
                                  Vector2{rng.range(-0.4f, 0.4f), rng.range(-0.4f, 0.4f)};
                approach.maxDistance = 9999.0f;
                SweepContact met;
                if (!CircleSweep::sweepBox(box, approach, met)) continue;
                in.origin = approach.origin + approach.direction * met.distance;
                if (rng.below(2) == 0) in.direction = Vector2::reflect(approach.direction, met.normal).normalized();
                ++fromContacts;
            } else if (kind == 1) {
                // On a face's or a corner's line, inside, on or outside the brick.
                const float xs[] = {box.min.x, box.max.x, rng.range(box.min.x, box.max.x), box.min.x - in.radius,
                                    box.max.x + in.radius};
                const float ys[] = {box.min.y, box.max.y, rng.range(box.min.y, box.max.y), box.min.y - in.radius,
                                    box.max.y + in.radius};
                in.origin = {xs[rng.below(5)], ys[rng.below(5)]};
                ++zeroPlanes;
            } else if (kind == 2) {
                // Aimed at a corner along its diagonal, from as far on both axes: the two faces
                // there are met at the same distance.
                const int k = rng.below(4);
                const Vector2 outward{k == 1 || k == 2 ? 1.0f : -1.0f, k >= 2 ? 1.0f : -1.0f};
                const float off = rng.range(0.05f, 1.5f);
                in.origin = corners[static_cast<std::size_t>(k)] + outward * (off + in.radius);
                in.direction = (-outward).normalized();
                ++ties;
            } else {
                in.origin = box.center() + Vector2{rng.range(-0.29f, 0.29f), rng.range(-0.29f, 0.29f)};
                if (rng.below(3) == 0) in.direction = rng.below(2) == 0 ? Vector2{0.0f, -0.0f} : Vector2{-0.0f, 1.0f};
            }
            const SweepContact untouched{-7.0f, {-7.0f, -7.0f}, {-7.0f, -7.0f}};
            SweepContact general = untouched, special = untouched;
            const bool g = CircleSweep::sweepConvex(corners, kNormals, true, in, general);
            const bool b = CircleSweep::sweepBox(box, in, special);
            ASSERT_TRUE(sameSweepBits(g, general, b, special, OnMiss::Compare))
                << "box " << shape << " cast " << cast << " kind " << kind;
        }
    }
    EXPECT_GT(fromContacts, 10000);
    EXPECT_GT(zeroPlanes, 20000);
    EXPECT_GT(ties, 20000);
}

// The box's sweep against the steps it was first written in, which pass the corners by
// where a face contact is clear of them: both must agree bit for bit, misses included. Starts
// from every kind above, plus circles leaving a box where a sweep from afar met it (turned
// back, mirrored off the face, or along it, and moved on by a little or a frame's flight),
// at the board's scale and at tiny and huge ones.
TEST(BoxSweep, GivesWhatItsStepwiseFormGivesBitForBit) {
    Random rng(20261230u);
    int leaving = 0, hits = 0, misses = 0, starts = 0;
    constexpr int kBoxes = 4000;
    for (int shape = 0; shape < kBoxes; ++shape) {
        const float scale = rng.pick(std::array<float, 6>{1.0f, 1.0f, 1e-3f, 1e-6f, 1e3f, 1e5f});
        const Bounds2D unit = makeBox(rng);
        const Bounds2D box{unit.min * scale, unit.max * scale};
        if (!(box.min.x < box.max.x && box.min.y < box.max.y)) continue;
        const std::array<Vector2, 4> corners = cornersOf(box);
        for (int cast = 0; cast < 50; ++cast) {
            SweepInput in;
            in.radius = scale * rng.pick(std::array<float, 5>{0.0f, 0.09f, 0.1f, 0.5f, 2.0f});
            in.maxDistance =
                rng.pick(std::array<float, 5>{0.0f, 0.214f, 5.0f, 9999.0f, std::numeric_limits<float>::infinity()});
            in.direction = makeDirection(rng);
            const bool leave = rng.below(2) == 0;
            if (leave) {
                // Where a sweep from afar met the box, then away from it.
                SweepInput approach = in;
                const float angle = rng.range(0.0f, 6.2831853f);
                approach.direction = Vector2{std::cos(angle), std::sin(angle)}.normalized();
                const float across = std::max(box.size().x, box.size().y);
                approach.origin = box.center() - approach.direction * (scale * rng.range(0.5f, 4.0f)) +
                                  Vector2{rng.range(-0.6f, 0.6f), rng.range(-0.6f, 0.6f)} * across;
                approach.maxDistance = std::numeric_limits<float>::infinity();
                SweepContact met;
                if (!CircleSweep::sweepBoxStepwise(box, approach, met) || met.distance == 0.0f) continue;
                const Vector2 at = approach.origin + approach.direction * met.distance;
                const int way = rng.below(4);
                if (way == 0) in.direction = -approach.direction;
                if (way == 1) in.direction = Vector2::reflect(approach.direction, met.normal).normalized();
                if (way == 2) in.direction = Vector2{-met.normal.y, met.normal.x} * (rng.below(2) == 0 ? 1.0f : -1.0f);
                if (way == 3)
                    in.direction = (met.normal + Vector2{rng.range(-1.0f, 1.0f), rng.range(-1.0f, 1.0f)}).normalized();
                const float rest = scale * rng.pick(std::array<float, 6>{0.0f, 1e-6f, 1e-4f, 2e-4f, 0.01f, 0.214f});
                in.origin = at + in.direction * rest;
                ++leaving;
            } else {
                int kind = 0;
                in.origin = makeOrigin(rng, box, in.radius, kind);
            }
            const SweepContact untouched{-7.0f, {-7.0f, -7.0f}, {-7.0f, -7.0f}};
            SweepContact fast = untouched, stepwise = untouched, general = untouched;
            const bool f = CircleSweep::sweepBox(box, in, fast);
            const bool s = CircleSweep::sweepBoxStepwise(box, in, stepwise);
            ASSERT_TRUE(sameSweepBits(s, stepwise, f, fast, OnMiss::Compare))
                << "box " << shape << " cast " << cast << " leaving " << leave << " scale " << scale;
            const bool g = CircleSweep::sweepConvex(corners, kNormals, true, in, general);
            ASSERT_TRUE(sameSweepBits(g, general, f, fast, OnMiss::Compare))
                << "box " << shape << " cast " << cast << " leaving " << leave << " scale " << scale;
            hits += f;
            misses += !f;
            starts += f && fast.distance == 0.0f;
        }
    }
    EXPECT_GT(leaving, kBoxes * 10);
    EXPECT_GT(hits, kBoxes * 10);
    EXPECT_GT(misses, kBoxes * 10);
    EXPECT_GT(starts, kBoxes * 2);
}

}  // namespace
}  // namespace engine
