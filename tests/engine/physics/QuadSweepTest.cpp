// The solid-quad sweep against the general convex sweep it stands in for: on generated boxes,
// turned boxes and quads, from starts inside, touching, grazing and clear of the shape, both
// must give the same answer bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "engine/physics/CircleSweep.h"
#include "engine/physics/Collider2D.h"
#include "support/SeededRandom.h"
#include "support/SweepBits.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;
using trelix::test::sameSweepBits;

// A circle placed against the shape: on a face or a corner, pushed in or out by a little.
Vector2 nearSurface(Random& rng, std::span<const Vector2> pts, float radius) {
    // Edge i runs from corner i to the next one, and the remainder wraps the last edge, 3, back to
    // corner 0. The points must therefore be exactly four.
    const int i = rng.below(4);
    const Vector2 a = pts[static_cast<std::size_t>(i)], b = pts[static_cast<std::size_t>((i + 1) % 4)];
    // One draw in four lands exactly on an end of the edge, a corner that a plain random fraction
    // would hardly ever hit.
    const float u = rng.below(4) == 0 ? static_cast<float>(rng.below(2)) : rng.range(0.0f, 1.0f);
    const Vector2 on = a + (b - a) * u;
    const Vector2 e = (b - a).normalized();
    // Outward for a counter-clockwise outline; the sweep does not care which way is which.
    const Vector2 out{e.y, -e.x};
    // Both signs of each small size put the start just clear of the surface or just into it. The
    // sizes lie on both sides of the contact slop, and -0.2 is a deep overlap.
    const float offsets[] = {0.0f, 1e-6f, -1e-6f, 5e-5f, -5e-5f, 1e-4f, -1e-4f, 2e-4f, -2e-4f, 0.01f, -0.01f, -0.2f};
    const float off = offsets[rng.below(static_cast<int>(std::size(offsets)))];
    return on + out * (radius + off);
}

// Outward normals worked out as a collider works out its own.
std::array<Vector2, 4> normalsOf(std::span<const Vector2> pts) {
    // Twice the signed area, positive for a counter-clockwise outline. The unit square from (0, 0)
    // sums to 0 + 1 + 1 + 0 = 2.
    float area2 = 0.0f;
    for (std::size_t k = 0; k < 4; ++k) area2 += Vector2::cross(pts[k], pts[(k + 1) % 4]);
    const float side = area2 < 0.0f ? -1.0f : 1.0f;
    std::array<Vector2, 4> normals{};
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 e = pts[(i + 1) % 4] - pts[i];
        const float len = e.magnitude();
        // For a counter-clockwise bottom edge e = (1, 0) this gives (0, -1), pointing out; side
        // flips it for a clockwise outline. An edge without length gets a zero normal instead of a
        // division by zero.
        normals[i] = len > 0.0f ? Vector2{side * e.y / len, -side * e.x / len} : Vector2::zero();
    }
    return normals;
}

// Whether a collider takes these points as solid (far from the origin a small box's area is
// lost to rounding, and the collider keeps only its edges).
bool solidOf(const Collider2D& c) {
    const std::span<const Vector2> pts = c.worldPoints();
    float area2 = 0.0f;
    for (std::size_t k = 0; k < 4; ++k) area2 += Vector2::cross(pts[k], pts[(k + 1) % 4]);
    const float extent = std::max(c.bounds().size().x, c.bounds().size().y);
    // The area must pass a fixed floor and one that grows with the square of the longer side. Near
    // 3000 the products in the cross terms are about 9 million, where neighbouring floats are 1
    // apart, so the area of a 0.05 box can vanish.
    return std::fabs(area2) > 1e-10f && std::fabs(area2) > 1e-6f * extent * extent;
}

// Sweeps each random shape by three routes, the general convex sweep, the quad sweep and the
// collider's own, and takes the general one as the reference. The seed is fixed, so a failing
// shape and cast number can be found again.
TEST(QuadSweep, GivesWhatTheConvexSweepGivesBitForBit) {
    Random rng(424242u);
    int hits = 0, starts = 0;
    constexpr int kShapes = 3000;
    for (int shape = 0; shape < kShapes; ++shape) {
        Collider2D c;
        ColliderDesc2D desc;
        desc.position = {rng.range(-4, 4), rng.range(-5, 8)};
        const int kind = rng.below(4);
        desc.rotation = kind == 0 ? 0.0f : kind == 1 ? 90.0f * static_cast<float>(rng.below(4)) : rng.range(-180, 180);
        // A mirrored box can have its corners in the opposite order, which is why the normals are
        // built from the measured sign of the area.
        desc.scale = {rng.below(3) == 0 ? -1.0f : 1.0f, rng.below(4) == 0 ? rng.range(0.5f, 2.0f) : 1.0f};
        c.setDesc(desc);
        if (kind == 3) {
            // A general convex quad, counter-clockwise.
            const std::array<Vector2, 4> quad{
                Vector2{-rng.range(0.05f, 1), -rng.range(0.05f, 1)}, Vector2{rng.range(0.05f, 1), -rng.range(0.05f, 1)},
                Vector2{rng.range(0.05f, 1), rng.range(0.05f, 1)}, Vector2{-rng.range(0.05f, 1), rng.range(0.05f, 1)}};
            c.setPolygon(quad);
        } else {
            c.setBox({rng.below(6) == 0 ? 10.0f : rng.range(0.02f, 1.5f), rng.range(0.02f, 1.5f)},
                     {rng.range(-0.1f, 0.1f), 0.0f});
        }
        // The general sweep of the same world shape.
        const std::span<const Vector2> pts = c.worldPoints();
        // Checked before the normals are worked out, since that helper and the one placing starts
        // index four corners without looking at the size.
        ASSERT_EQ(pts.size(), 4u);
        const std::array<Vector2, 4> normals = normalsOf(pts);
        CircleSweep::SolidQuad quad{};
        // Built from the very points and normals the general sweep receives, so a difference in
        // the answers can't come from different input.
        ASSERT_TRUE(CircleSweep::makeQuad(pts, normals, true, quad));
        for (int cast = 0; cast < 40; ++cast) {
            SweepInput in;
            in.radius = std::array<float, 4>{0.0f, 0.09f, 0.13f, 0.5f}[static_cast<std::size_t>(rng.below(4))];
            const int start = rng.below(4);
            // A quarter of the starts lie at the surface, a quarter near the centre, and the rest
            // up to 3 away on each axis.
            if (start == 0) {
                in.origin = nearSurface(rng, pts, in.radius);
            } else if (start == 1) {
                in.origin = c.bounds().center() + Vector2{rng.range(-0.3f, 0.3f), rng.range(-0.3f, 0.3f)};
            } else {
                in.origin = c.bounds().center() + Vector2{rng.range(-3, 3), rng.range(-3, 3)};
            }
            float angle = rng.range(0, 6.2831853f);
            // Quarter turns give directions along the axes, though not quite exactly: the cosine
            // of this float is about -4e-8, not 0.
            if (rng.below(4) == 0) angle = 1.5707963f * static_cast<float>(rng.below(4));
            // A zero direction now and then covers the circle that doesn't move.
            in.direction = rng.below(30) == 0 ? Vector2{} : Vector2{std::cos(angle), std::sin(angle)}.normalized();
            if (rng.below(6) == 0 && start == 0) {
                // Along a face, within the graze allowance or just outside it.
                const Vector2 e = (pts[1] - pts[0]).normalized();
                const float tilt =
                    std::array<float, 4>{0.0f, 5e-6f, -5e-6f, 3e-5f}[static_cast<std::size_t>(rng.below(4))];
                // The added vector is the edge turned left, which points into a counter-clockwise
                // shape: for e = (1, 0) it is (0, 1). A positive tilt then heads inward and a
                // negative one outward.
                in.direction = (e + Vector2{-e.y, e.x} * tilt).normalized();
            }
            in.maxDistance = std::array<float, 3>{0.22f, 5.0f, 9999.0f}[static_cast<std::size_t>(rng.below(3))];
            SweepContact general, special;
            const bool a = CircleSweep::sweepConvex(pts, normals, true, in, general);
            const bool b = CircleSweep::sweepQuad(quad, in, special);
            ASSERT_TRUE(sameSweepBits(a, general, b, special)) << "shape " << shape << " cast " << cast;
            SweepContact viaCollider;
            // The collider picks its own way to sweep, and that choice must not show in the
            // result.
            ASSERT_TRUE(sameSweepBits(a, general, c.sweep(in, viaCollider), viaCollider))
                << "shape " << shape << " cast " << cast;
            hits += a;
            starts += a && general.distance == 0.0f;
        }
    }
    // The cases are not all misses, nor all clear starts.
    EXPECT_GT(hits, kShapes * 10);
    // More than 9000 of the 120000 casts must begin in contact, otherwise the branch for
    // overlapping and touching starts would hardly be compared.
    EXPECT_GT(starts, kShapes * 3);
}

// Here the shapes are unturned boxes only, but some lie so far out that they lose their solidity,
// so the collider is compared with the general sweep in both states.
TEST(QuadSweep, BoxesMetBesideTheirCornersGiveWhatTheConvexSweepGives) {
    // Unturned boxes near and far from the origin, circles touching or just off a face close
    // to its ends, where a corner and the face are nearly as near.
    Random rng(8675309u);
    // Distances along the face from one of its corners, with 0 being the corner itself.
    const float ends[] = {0.0f, 1e-7f, 1e-6f, 1e-5f, 3e-5f, 1e-4f, 3e-4f, 1e-3f, 0.01f, 0.1f};
    const float gaps[] = {0.0f, 1e-6f, -1e-6f, 9e-5f, -9e-5f, 1e-4f, -1e-4f, 1.1e-4f, -1.1e-4f, 0.01f};
    int hits = 0, solidShapes = 0;
    for (int shape = 0; shape < 600; ++shape) {
        // At 3000 neighbouring floats are about 2.4e-4 apart, so the smaller ends and gaps round
        // away and the start falls on whatever value is nearest.
        const float far = std::array<float, 4>{1.0f, 10.0f, 300.0f, 3000.0f}[static_cast<std::size_t>(rng.below(4))];
        Collider2D c;
        ColliderDesc2D desc;
        desc.position = {rng.range(-far, far), rng.range(-far, far)};
        c.setDesc(desc);
        c.setBox({rng.range(0.05f, 12.0f), rng.range(0.05f, 12.0f)}, {});
        const std::span<const Vector2> pts = c.worldPoints();
        const std::array<Vector2, 4> normals = normalsOf(pts);
        // The general sweep has to be told the same solidity the collider settled on, or a
        // flattened box would be compared with a solid one.
        const bool solid = solidOf(c);
        solidShapes += solid;
        for (int cast = 0; cast < 60; ++cast) {
            SweepInput in;
            in.radius = std::array<float, 4>{0.0f, 0.09f, 0.5f, 2.0f}[static_cast<std::size_t>(rng.below(4))];
            const int face = rng.below(4);
            const Vector2 a = pts[static_cast<std::size_t>(face)], b = pts[static_cast<std::size_t>((face + 1) % 4)];
            const float end = ends[rng.below(static_cast<int>(std::size(ends)))];
            // A negative value steps past the corner, off the end of the face.
            const float along = rng.below(2) == 0 ? end : -end;
            const Vector2 e = (b - a).normalized();
            const Vector2 from = rng.below(2) == 0 ? a : b;
            // The exact comparison works because the chosen corner is a plain copy. From the far
            // corner the edge direction has to be reversed to lead back along the face.
            const Vector2 inward = from == a ? e : -e;
            const Vector2 out = normals[static_cast<std::size_t>(face)];
            const float gap = gaps[rng.below(static_cast<int>(std::size(gaps)))];
            // With a corner at (0, 0), inward (1, 0), outward (0, -1), radius 0.5, end 0.1 and gap
            // 0.01, the centre is placed at (0.1, -0.51).
            in.origin = from + inward * along + out * (in.radius + gap);
            const float angle = rng.range(0, 6.2831853f);
            in.direction = Vector2{std::cos(angle), std::sin(angle)}.normalized();
            if (rng.below(2) == 0) {
                // From afar, aimed to meet the face right there.
                const float back = std::array<float, 4>{0.05f, 1.0f, 20.0f, 400.0f}[static_cast<std::size_t>(rng.below(4))];
                const float tilt = rng.range(-1.4f, 1.4f);
                // The tilt stays below a quarter turn, so the cosine is positive and the motion
                // has a part straight into the face.
                const Vector2 toward = (-out * std::cos(tilt) + e * std::sin(tilt)).normalized();
                // Backing off along the direction of travel means the circle returns to the
                // prepared spot, up to rounding, after exactly that distance.
                in.origin = in.origin - toward * back;
                in.direction = toward;
            }
            // Far more than the longest run-up of 400, so the limit doesn't cut off the contact
            // being aimed at.
            in.maxDistance = 9999.0f;
            SweepContact general, special;
            const bool g = CircleSweep::sweepConvex(pts, normals, solid, in, general);
            ASSERT_TRUE(sameSweepBits(g, general, c.sweep(in, special), special)) << "shape " << shape << " cast " << cast;
            hits += g;
        }
    }
    EXPECT_GT(hits, 600 * 10);
    // Keeps the solid case in the majority of the 600 boxes while leaving room for those flattened
    // by rounding.
    EXPECT_GT(solidShapes, 400);
}

// For a plain box the bounds alone must be enough: sweeping from them has to match a quad built
// from the stored corners and normals, and the collider's own answer.
TEST(QuadSweep, APlainBoxSweptFromItsCornersMatchesItsStoredShape) {
    Random rng(1357u);
    int plain = 0;
    for (int shape = 0; shape < 800; ++shape) {
        Collider2D c;
        ColliderDesc2D desc;
        desc.position = {rng.range(-50, 50), rng.range(-50, 50)};
        desc.rotation = std::array<float, 3>{0.0f, 90.0f, 360.0f}[static_cast<std::size_t>(rng.below(3))];
        desc.scale = {rng.below(5) == 0 ? -1.0f : rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f)};
        c.setDesc(desc);
        c.setBox({rng.range(0.01f, 3.0f), rng.range(0.01f, 3.0f)}, {rng.range(-0.5f, 0.5f), rng.range(-0.5f, 0.5f)});
        // The box sweep sees nothing but the bounds, so it is compared only where the collider
        // says they describe its shape.
        if (!c.isPlainBox()) continue;
        ++plain;
        CircleSweep::SolidQuad quad{};
        ASSERT_TRUE(CircleSweep::makeQuad(c.worldPoints(), normalsOf(c.worldPoints()), true, quad));
        for (int cast = 0; cast < 30; ++cast) {
            SweepInput in;
            in.radius = std::array<float, 3>{0.0f, 0.09f, 0.7f}[static_cast<std::size_t>(rng.below(3))];
            in.origin = rng.below(3) == 0 ? nearSurface(rng, c.worldPoints(), in.radius)
                                          : c.bounds().center() + Vector2{rng.range(-4, 4), rng.range(-4, 4)};
            const float angle = rng.range(0, 6.2831853f);
            in.direction = Vector2{std::cos(angle), std::sin(angle)}.normalized();
            in.maxDistance = std::array<float, 2>{0.3f, 9999.0f}[static_cast<std::size_t>(rng.below(2))];
            SweepContact stored, corners, viaCollider;
            const bool a = CircleSweep::sweepQuad(quad, in, stored);
            ASSERT_TRUE(sameSweepBits(a, stored, CircleSweep::sweepBox(c.bounds(), in, corners), corners))
                << "shape " << shape << " cast " << cast;
            ASSERT_TRUE(sameSweepBits(a, stored, c.sweep(in, viaCollider), viaCollider)) << "shape " << shape << " cast " << cast;
        }
    }
    // About 800 * 2/3 * 4/5 = 427 shapes are turned by 0 or 360 degrees and not mirrored. With 0
    // alone it would be about 213, so this floor also needs a full turn to count as plain.
    EXPECT_GT(plain, 300);  // boxes turned a quarter or mirrored are not plain
}

// The quad form is refused for a flattened shape, for a missing face and for a wrong number of
// corners. A caller must check the result before using the quad.
TEST(QuadSweep, OnlySolidQuadsWithFourFacesQualify) {
    const std::array<Vector2, 4> square{Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}};
    const std::array<Vector2, 4> normals{Vector2{0, -1}, Vector2{1, 0}, Vector2{0, 1}, Vector2{-1, 0}};
    CircleSweep::SolidQuad quad{};
    EXPECT_TRUE(CircleSweep::makeQuad(square, normals, true, quad));
    EXPECT_FALSE(CircleSweep::makeQuad(square, normals, false, quad));  // flattened: only its edges
    std::array<Vector2, 4> degenerate = normals;
    // A zero normal is what an edge without length gets, so this stands for a quad with two
    // corners in the same place.
    degenerate[2] = Vector2::zero();
    EXPECT_FALSE(CircleSweep::makeQuad(square, degenerate, true, quad));
    const std::array<Vector2, 3> triangle{Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}};
    EXPECT_FALSE(CircleSweep::makeQuad(triangle, std::span(normals).first(3), true, quad));
}

}  // namespace
}  // namespace engine
