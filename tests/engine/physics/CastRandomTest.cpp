// Randomised checks with fixed seeds: the broadphase against testing every collider, the
// analytic sweep against sampled distances, and a ball bouncing for a long time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/PhysicsScene2DCast.h"
#include "support/OwnerHit.h"
#include "support/SeededRandom.h"

namespace engine {
namespace {

using Random = trelix::test::SeededRandom;

// A shape held apart from any scene, so the same description can be added to two scenes and their
// answers compared.
struct ShapeSpec {
    // Has no default value, so it must be set before addShape switches on it.
    ColliderShape2D shape;
    // Read by addShape for a box only.
    Vector2 size;
    // Read by addShape for polygons and edge chains; a box leaves it empty.
    std::vector<Vector2> points;
    ColliderDesc2D desc;
};

// Draws a box, a convex polygon or an open chain from the generator. Equal seeds give equal shapes
// only while the draws stay the same in number and order, so an added draw changes every later
// shape and cast of a test.
ShapeSpec randomShape(Random& rng, float spread) {
    ShapeSpec s;
    s.desc.position = {rng.range(-spread, spread), rng.range(-spread, spread * 1.5f)};
    // Both ranges are drawn on every call, whichever of the four angles is then picked.
    s.desc.rotation = rng.pick(std::array<float, 4>{0.0f, 90.0f, rng.range(0, 360), rng.range(-45, 45)});
    s.desc.layer = rng.pick(std::array<int, 5>{8, 9, 10, 11, 14});
    // About one shape in eight starts disabled, so callers that need a shape to be met set this
    // back to true.
    s.desc.enabled = rng.below(8) != 0;
    switch (rng.below(3)) {
        case 0:
            s.shape = ColliderShape2D::Box;
            s.size = {rng.range(0.05f, 1.5f), rng.range(0.05f, 1.5f)};
            break;
        case 1: {
            s.shape = ColliderShape2D::Polygon;
            // Points on an ellipse in angle order are convex.
            int n = 3 + rng.below(6);
            std::vector<float> angles;
            for (int i = 0; i < n; ++i) angles.push_back(rng.range(0.0f, 6.2831853f));
            // The outline is convex only because its points follow the ellipse in order; unsorted
            // angles would make edges cross.
            std::sort(angles.begin(), angles.end());
            float ax = rng.range(0.1f, 0.9f), ay = rng.range(0.1f, 0.9f);
            // The angles may all fall on one side of the ellipse, so the outline need not contain
            // the collider's own position.
            for (float a : angles) s.points.push_back({ax * std::cos(a), ay * std::sin(a)});
            break;
        }
        default: {
            // An open line of two to six points that starts at the local origin and moves at most
            // 0.8 along each axis per step. Nothing keeps it from bending back or crossing itself.
            s.shape = ColliderShape2D::EdgeChain;
            int n = 2 + rng.below(5);
            Vector2 p{0, 0};
            for (int i = 0; i < n; ++i) {
                s.points.push_back(p);
                p += Vector2{rng.range(-0.8f, 0.8f), rng.range(-0.8f, 0.8f)};
            }
            break;
        }
    }
    return s;
}

// Picks the scene call that fits the shape; anything that is neither box nor polygon is added as
// an edge chain.
ColliderHandle addShape(PhysicsScene2D& scene, const ShapeSpec& s) {
    switch (s.shape) {
        case ColliderShape2D::Box: return scene.addBox(s.size, s.desc);
        case ColliderShape2D::Polygon: return scene.addPolygon(s.points, s.desc);
        default: return scene.addEdgeChain(s.points, s.desc);
    }
}

// Compares hits in order and without tolerance, since both sides are expected to do the same
// arithmetic. The size check leaves only this helper when it fails, so callers must look at
// HasFailure themselves to stop.
void expectSameHits(std::span<const CastHit2D> a, std::span<const CastHit2D> b, int cast) {
    ASSERT_EQ(a.size(), b.size()) << "cast " << cast;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].collider, b[i].collider) << "cast " << cast << " hit " << i;
        EXPECT_EQ(a[i].distance, b[i].distance) << "cast " << cast << " hit " << i;
        EXPECT_EQ(a[i].centroid, b[i].centroid) << "cast " << cast << " hit " << i;
        EXPECT_EQ(a[i].normal, b[i].normal) << "cast " << cast << " hit " << i;
        EXPECT_EQ(a[i].point, b[i].point) << "cast " << cast << " hit " << i;
    }
}

// Keeps two scenes in step, one with a grid and one built without an area, by giving both the same
// additions, moves and removals in the same order. Handles can then be compared directly, and any
// difference in the hits comes from how the colliders were found.
TEST(CastRandom, GridAnswersExactlyAsTestingEveryCollider) {
    Random rng(20240611u);
    PhysicsScene2D grid(Rect{-3.52f, -4.8f, 7.04f, 12.8f}, 0.64f);
    PhysicsScene2D brute;
    std::vector<ColliderHandle> handles;
    auto addBoth = [&] {
        ShapeSpec s = randomShape(rng, 6.0f);
        ColliderHandle g = addShape(grid, s);
        ColliderHandle b = addShape(brute, s);
        // If the handles ever differed, later comparisons by handle would mean nothing. A failure
        // here returns from the lambda alone, before the handle is stored.
        ASSERT_EQ(g, b);
        handles.push_back(g);
    };
    for (int i = 0; i < 300; ++i) addBoth();

    int casts = 0;
    int withHits = 0;
    for (int round = 0; round < 40; ++round) {
        // Move, retune and remove some colliders between rounds, as bricks do between turns.
        for (int k = 0; k < 25 && !handles.empty(); ++k) {
            ColliderHandle h = handles[rng.below(static_cast<int>(handles.size()))];
            // The placement is drawn once and then given to both scenes; drawing inside each call
            // would move the two copies to different places.
            Vector2 pos{rng.range(-6, 6), rng.range(-6, 9)};
            float rot = rng.range(0, 360);
            // The vertical scale can be negative, which mirrors the shape, or close to zero, which
            // nearly flattens it.
            Vector2 scale{rng.range(0.5f, 1.5f), rng.range(-1.5f, 1.5f)};
            // Only agreement is required of the returned values, so a placement one scene turns
            // down must be turned down by the other.
            EXPECT_EQ(grid.setPlacement(h, pos, rot, scale), brute.setPlacement(h, pos, rot, scale));
            bool on = rng.below(6) != 0;
            grid.setEnabled(h, on);
            brute.setEnabled(h, on);
        }
        // Each removal is followed by an addition, so the number of colliders stays at 300 while
        // the set of live handles keeps changing.
        for (int k = 0; k < 5; ++k) {
            std::size_t at = static_cast<std::size_t>(rng.below(static_cast<int>(handles.size())));
            EXPECT_TRUE(grid.remove(handles[at]));
            EXPECT_TRUE(brute.remove(handles[at]));
            handles.erase(handles.begin() + static_cast<std::ptrdiff_t>(at));
            addBoth();
        }
        for (int k = 0; k < 250; ++k, ++casts) {
            // The origins reach well past the grid, which covers x from -3.52 to 3.52 and y from
            // -4.8 to 8.0, so casts also start outside it and may cross or miss it.
            Vector2 origin{rng.range(-9, 9), rng.range(-9, 12)};
            float angle = rng.range(0, 6.2831853f);
            // About one cast in twenty has no direction at all and can only report what the circle
            // already touches.
            Vector2 dir = rng.below(20) == 0 ? Vector2{} : Vector2{std::cos(angle), std::sin(angle)};
            // Directions along an axis get their own share, because a random angle would hardly
            // ever give a component of exactly zero.
            if (rng.below(10) == 0) dir = rng.pick(std::array<Vector2, 4>{Vector2{1, 0}, Vector2{0, -1}, Vector2{-1, 0}, Vector2{0, 1}});
            float radius = rng.pick(std::array<float, 6>{0.0f, 0.09f, 0.13f, 0.5f, 0.7f, 1.3f});
            float distance = rng.pick(std::array<float, 4>{0.0f, 0.22f, 5.0f, 9999.0f});
            // 19968 has bits 9, 10, 11 and 14 set, and -257 has every bit set except bit 8.
            // Against the layers randomShape draws, both leave out layer 8 alone.
            std::int32_t mask = rng.pick(std::array<std::int32_t, 4>{-1, 19968, 1 << 10, -257});
            // Small buffers check which hits are kept when there are more than fit, not only the
            // hits themselves.
            std::size_t cap = rng.pick(std::array<std::size_t, 3>{16, 4, 1});
            std::array<CastHit2D, 16> a{}, b{};
            int na = grid.circleCast(origin, radius, dir, distance, mask, std::span(a).first(cap));
            int nb = brute.circleCast(origin, radius, dir, distance, mask, std::span(b).first(cap));
            expectSameHits(std::span(a).first(na), std::span(b).first(nb), casts);
            // A failed assertion inside the helper does not end the test, so it stops here instead
            // of repeating the failure for thousands of casts.
            if (::testing::Test::HasFailure()) return;
            withHits += na > 0;
            // A cast that may stop at its first hit past one collider agrees with the full
            // cast up to that hit and every hit just beyond it.
            PhysicsScene2D::CastOptions until;
            until.untilFirst = true;
            // Passing over the nearest hit forces the cast to go on to a later one before it may
            // stop.
            if (na > 0 && rng.below(2) == 0) until.passing = a[0].collider;
            // The full cast's hits up to the first one `passed` does not skip, and every hit
            // just beyond it, must come out alike.
            auto expectAgreement = [&](auto passed) {
                std::array<CastHit2D, 16> c{};
                // Reads the options as they are at the time of the call, so the second use below
                // also runs with `ahead` set.
                const int nc = grid.circleCast(origin, radius, dir, distance, mask, std::span(c).first(cap), until);
                int agreed = 0;
                while (agreed < na && passed(a[agreed])) ++agreed;
                if (agreed < na) {
                    // With hits at 1.0, 2.0, 2.0 and 3.0, the first one passed over and a margin
                    // below 1, the deciding distance is 2.0 and the first three hits must agree.
                    // If every hit is passed over, this step is skipped and all of them must
                    // agree.
                    const float decided = a[agreed].distance;
                    while (agreed < na && a[agreed].distance <= decided + BroadphaseGrid::kWalkMargin) ++agreed;
                }
                // More hits than the agreed ones are allowed, because a cast that stops early may
                // keep extra ones; those are not compared.
                ASSERT_GE(nc, agreed) << "cast " << casts;
                expectSameHits(std::span(c).first(agreed), std::span(a).first(agreed), casts);
            };
            expectAgreement([&](const CastHit2D& h) { return h.collider == until.passing; });
            if (::testing::Test::HasFailure()) return;
            // Looking only ahead, the hits the circle starts in do not decide either.
            until.ahead = true;
            // Hits at 0, 0 and 1.5 are decided by the one at 1.5, so all three must still come out
            // alike.
            expectAgreement([&](const CastHit2D& h) { return h.collider == until.passing || h.distance == 0.0f; });
            if (::testing::Test::HasFailure()) return;
        }
    }
    EXPECT_GT(withHits, casts / 3);  // the comparison is not trivially between empty answers
}

// Again compares a grid with a scene built without one, but keeps every origin inside the area and
// the casts short, so that colliders reaching over the border have to be found from within.
TEST(CastRandom, ShortCastsBesideStraddlingCollidersAnswerAsTestingEveryCollider) {
    // Walls and shapes across the grid's border, met by casts that start and end inside the
    // grid's area close to its border: they are found through their cells alone.
    Random rng(9100u);
    const Rect area{-3.52f, -4.8f, 7.04f, 12.8f};
    PhysicsScene2D grid(area, 0.64f);
    PhysicsScene2D brute;
    std::vector<ColliderHandle> straddlers;
    auto addBoth = [&](const ShapeSpec& s) {
        ColliderHandle g = addShape(grid, s);
        EXPECT_EQ(g, addShape(brute, s));
        return g;
    };
    const float x0 = area.x, x1 = area.x + area.width, y0 = area.y, y1 = area.y + area.height;
    // Each wall is 10 wide and high and centred a little under 5 outside its border, so only a
    // thin strip lies inside the area. The left wall ends at x0 - 4.9 + 5, which is x0 + 0.1; the
    // top one reaches in by 0.05 and the bottom one by 0.03.
    for (const Vector2 centre : {Vector2{x0 - 4.9f, 1.6f}, Vector2{x1 + 4.9f, 1.6f}, Vector2{0.0f, y1 + 4.95f},
                                 Vector2{0.0f, y0 - 4.97f}}) {
        ShapeSpec wall{ColliderShape2D::Box, {10.0f, 10.0f}, {}, {}};
        wall.desc.position = centre;
        wall.desc.layer = 10;
        straddlers.push_back(addBoth(wall));
    }
    for (int i = 0; i < 60; ++i) {
        // The spread does not matter here, since the position is replaced below.
        ShapeSpec s = randomShape(rng, 0.0f);
        s.desc.enabled = true;
        // `along` is the fraction of the way down the chosen side, and `across` moves the position
        // up to 0.4 inwards or outwards from it.
        const float along = rng.range(0.0f, 1.0f), across = rng.range(-0.4f, 0.4f);
        switch (rng.below(4)) {
            case 0: s.desc.position = {x0 + across, y0 + along * area.height}; break;
            case 1: s.desc.position = {x1 + across, y0 + along * area.height}; break;
            case 2: s.desc.position = {x0 + along * area.width, y0 + across}; break;
            default: s.desc.position = {x0 + along * area.width, y1 + across}; break;
        }
        straddlers.push_back(addBoth(s));
    }
    // Ordinary shapes further in, left out of the straddler list so that hits on them do not count
    // towards the total checked at the end.
    for (int i = 0; i < 40; ++i) {
        ShapeSpec s = randomShape(rng, 3.0f);
        addBoth(s);
    }
    // Counts hits, not casts: one cast that meets three of these colliders adds three.
    int straddlerHits = 0;
    for (int cast = 0; cast < 20000; ++cast) {
        // Near a border (or anywhere inside), mostly short enough to end inside.
        Vector2 origin{rng.range(x0 + 0.01f, x1 - 0.01f), rng.range(y0 + 0.01f, y1 - 0.01f)};
        // Four times in five one coordinate is moved to within 0.6 of a border, less than the 0.64
        // cell size, which puts the origin in the outermost row or column of cells.
        switch (rng.below(5)) {
            case 0: origin.x = x0 + rng.range(0.001f, 0.6f); break;
            case 1: origin.x = x1 - rng.range(0.001f, 0.6f); break;
            case 2: origin.y = y0 + rng.range(0.001f, 0.6f); break;
            case 3: origin.y = y1 - rng.range(0.001f, 0.6f); break;
            default: break;
        }
        const float angle = rng.range(0, 6.2831853f);
        const Vector2 dir = rng.below(20) == 0 ? Vector2{} : Vector2{std::cos(angle), std::sin(angle)};
        const float radius = rng.pick(std::array<float, 4>{0.0f, 0.09f, 0.13f, 0.4f});
        const float distance = rng.pick(std::array<float, 5>{0.0f, 0.05f, 0.22f, 0.6f, 1.5f});
        const std::size_t cap = rng.pick(std::array<std::size_t, 3>{16, 2, 1});
        const std::int32_t mask = rng.pick(std::array<std::int32_t, 2>{-1, 1 << 10});
        std::array<CastHit2D, 16> a{}, b{};
        const int na = grid.circleCast(origin, radius, dir, distance, mask, std::span(a).first(cap));
        const int nb = brute.circleCast(origin, radius, dir, distance, mask, std::span(b).first(cap));
        expectSameHits(std::span(a).first(na), std::span(b).first(nb), cast);
        if (::testing::Test::HasFailure()) return;
        for (int i = 0; i < na; ++i)
            straddlerHits += std::find(straddlers.begin(), straddlers.end(), a[i].collider) != straddlers.end();
    }
    EXPECT_GT(straddlerHits, 2000);  // the straddling colliders are met often
}

using trelix::test::OwnerHit;

// Owners are set to 100 plus the handle's index, so index 1 gives 101, which leaves 3 when divided
// by 7 and is refused, as are indexes 8, 15 and so on.
bool refusedOwner(std::uintptr_t owner) { return owner % 7 == 3; }
// The same rule turned round, as a plain function for CastOptions. It must stay the exact opposite
// of refusedOwner, or the two casts compared below would filter differently.
bool acceptedOwner(std::uintptr_t owner) { return !refusedOwner(owner); }

// Stricter than comparing floats with ==, which takes 0.0 and -0.0 as equal.
bool sameBits(Vector2 a, Vector2 b) {
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y);
}

TEST(CastRandom, CastIntoAnyRecordWithAnInlineFilterGivesTheSameBits) {
    // The cast into another record with its own filter against the cast through CastOptions:
    // the same hits, bit for bit, in the same order, for full and until-first casts, inside,
    // across and outside the grid, with walls across its border and colliders wholly outside.
    Random rng(7311u);
    const Rect area{-4.16f, -5.12f, 8.32f, 12.8f};
    PhysicsScene2D scene(area, 0.64f);
    std::vector<ColliderHandle> handles;
    // The side walls' inner faces lie at x = -3.52 and 3.52, one 0.64 cell inside the area's
    // borders at -4.16 and 4.16.
    for (const Vector2 centre : {Vector2{-8.52f, 0.0f}, Vector2{8.52f, 0.0f}, Vector2{0.0f, 8.84f}, Vector2{0.0f, -9.63f}}) {
        ShapeSpec wall{ColliderShape2D::Box, {10.0f, 10.0f}, {}, {}};
        wall.desc.position = centre;
        wall.desc.layer = 10;
        handles.push_back(addShape(scene, wall));
    }
    // Positions spread to 7 either way in x and from -7 to 10.5 in y, beyond the area on every
    // side.
    for (int i = 0; i < 250; ++i) handles.push_back(addShape(scene, randomShape(rng, 7.0f)));
    // Both filters decide by owner, so the owners must be set before the first cast.
    for (ColliderHandle h : handles) scene.setOwner(h, 100 + h.index);
    int compared = 0, withHits = 0;
    for (int cast = 0; cast < 30000; ++cast) {
        if (cast % 1000 == 999) {
            // Move a few, as bricks do between turns.
            for (int k = 0; k < 10; ++k) {
                // The first four handles are the walls, which stay where they are; only the shapes
                // after them are moved.
                const ColliderHandle h = handles[4 + rng.below(static_cast<int>(handles.size()) - 4)];
                scene.setPlacement(h, {rng.range(-7, 7), rng.range(-7, 10)}, rng.pick(std::array<float, 2>{0.0f, rng.range(0, 360)}));
            }
        }
        const Vector2 origin{rng.range(-9, 9), rng.range(-9, 12)};
        const float angle = rng.range(0, 6.2831853f);
        Vector2 dir = rng.below(20) == 0 ? Vector2{} : Vector2{std::cos(angle), std::sin(angle)};
        if (rng.below(10) == 0) dir = rng.pick(std::array<Vector2, 4>{Vector2{1, 0}, Vector2{0, -1}, Vector2{-1, 0}, Vector2{0, 1}});
        const float radius = rng.pick(std::array<float, 4>{0.0f, 0.09f, 0.13f, 0.7f});
        const float distance = rng.pick(std::array<float, 4>{0.0f, 0.22f, 5.0f, 9999.0f});
        const std::int32_t mask = rng.pick(std::array<std::int32_t, 3>{-1, 19968, 1 << 10});
        const std::size_t cap = rng.pick(std::array<std::size_t, 4>{16, 3, 2, 1});
        PhysicsScene2D::CastOptions options;
        options.accept = acceptedOwner;
        options.untilFirst = rng.below(3) != 0;
        options.ahead = rng.below(2) == 0;
        // `ahead` is drawn even when `untilFirst` is off, and such a cast is matched with Whole.
        // The test therefore also requires circleCast to ignore `ahead` unless it may stop early.
        const PhysicsScene2D::CastReach reach = !options.untilFirst ? PhysicsScene2D::CastReach::Whole
                                                : options.ahead     ? PhysicsScene2D::CastReach::FirstAhead
                                                                    : PhysicsScene2D::CastReach::First;
        if (rng.below(2) == 0) options.passing = handles[rng.below(static_cast<int>(handles.size()))];
        std::array<CastHit2D, 16> a{};
        std::array<OwnerHit, 16> b{};
        const int na = scene.circleCast(origin, radius, dir, distance, mask, std::span(a).first(cap), options);
        const int nb = scene.castInto(origin, radius, dir, distance, mask, std::span(b).first(cap), reach, options.passing, [](std::uintptr_t owner) { return !refusedOwner(owner); });
        // Ends the test on a mismatch, so the loop below never reads records that only one of the
        // casts filled.
        ASSERT_EQ(na, nb) << "cast " << cast;
        for (int i = 0; i < na; ++i) {
            EXPECT_EQ(a[i].owner, b[i].owner) << "cast " << cast << " hit " << i;
            // Agreement alone would not show this: two casts that both ignored the filter would
            // still match.
            EXPECT_FALSE(refusedOwner(b[i].owner)) << "cast " << cast << " hit " << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i].distance), std::bit_cast<std::uint32_t>(b[i].distance))
                << "cast " << cast << " hit " << i;
            EXPECT_TRUE(sameBits(a[i].centroid, b[i].centroid) && sameBits(a[i].point, b[i].point) &&
                        sameBits(a[i].normal, b[i].normal))
                << "cast " << cast << " hit " << i;
        }
        if (::testing::Test::HasFailure()) return;
        ++compared;
        withHits += na > 0;
    }
    EXPECT_GT(withHits, compared / 3);
}

// Reference geometry in double precision, written independently of the sweep.
double segmentDistance(double px, double py, Vector2 a, Vector2 b) {
    double ex = b.x - a.x, ey = b.y - a.y;
    double len2 = ex * ex + ey * ey;
    // The nearest point is kept within the segment. From (0,0) to (2,0) with the point at (5,4), u
    // is 10/4, held to 1, so the distance is measured from (2,0) and is 5. A segment of no length
    // counts as its first point.
    double u = len2 > 0 ? std::clamp(((px - a.x) * ex + (py - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
    double dx = px - (a.x + ex * u), dy = py - (a.y + ey * u);
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from a point to the collider's outline in world space, or 0 inside a closed shape. The
// inside test holds for convex outlines only; an edge chain has no inside.
double shapeDistance(const Collider2D& c, double px, double py) {
    std::span<const Vector2> pts = c.worldPoints();
    const bool closed = c.shape() != ColliderShape2D::EdgeChain;
    const std::size_t n = pts.size();
    double best = 1e30;
    // A closed outline has an edge from its last point back to the first, a chain does not: four
    // points give four edges or three. Adding one to i rather than taking one from n keeps the
    // unsigned bound right when there are no points.
    for (std::size_t i = 0; i + (closed ? 0 : 1) < n; ++i) best = std::min(best, segmentDistance(px, py, pts[i], pts[(i + 1) % n]));
    if (closed) {
        // Inside a convex outline: every edge turns the same way around the point.
        int pos = 0, neg = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Vector2 a = pts[i], b = pts[(i + 1) % n];
            // The sign tells which side of the edge the point lies on. A point exactly on the
            // edge's line gives zero and counts for neither side.
            double cr = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
            pos += cr > 0;
            neg += cr < 0;
        }
        // Accepts either winding, since all edges need only agree with each other, not turn a
        // given way.
        if (pos == 0 || neg == 0) return 0.0;
    }
    return best;
}

// Casts at one shape at a time and checks the reported contact against the reference distances:
// the circle must touch there, the normal must fit, and no sampled point before it may overlap.
TEST(CastRandom, SweepMatchesSampledDistances) {
    Random rng(77u);
    constexpr int kSamples = 400;
    int hitsSeen = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        PhysicsScene2D scene;
        ShapeSpec s = randomShape(rng, 0.0f);
        s.desc.position = {};
        s.desc.enabled = true;
        ColliderHandle h = addShape(scene, s);
        const Collider2D& c = *scene.find(h);
        float angle = rng.range(0, 6.2831853f);
        // The origin is 3 from the centre and the target at most about 1.42, so they are never
        // closer than about 1.58 and the direction always has a length to normalise. They are at
        // most about 4.42 apart, so a cast of 6 always runs past the target.
        Vector2 origin{3.0f * std::cos(angle), 3.0f * std::sin(angle)};
        Vector2 target{rng.range(-1, 1), rng.range(-1, 1)};
        Vector2 dir = (target - origin).normalized();
        float radius = rng.pick(std::array<float, 4>{0.0f, 0.09f, 0.3f, 1.0f});
        const float maxDistance = 6.0f;
        std::array<CastHit2D, 16> hits{};
        int n = scene.circleCast(origin, radius, dir, maxDistance, -1, hits);
        // There is a single collider, and even a chain met along several of its edges must be
        // reported once.
        ASSERT_LE(n, 1);
        // Space left between the circle and the shape after travelling t; negative once the circle
        // overlaps it.
        auto gapAt = [&](double t) {
            return shapeDistance(c, origin.x + dir.x * t, origin.y + dir.y * t) - radius;
        };
        // The checks below take the hit as the moment of first contact, which needs a start
        // outside the shape.
        ASSERT_GT(gapAt(0), 0.0) << "trial " << trial << " starts clear of the shape";
        double limit = n == 1 ? hits[0].distance : maxDistance;
        if (n == 1) {
            ++hitsSeen;
            EXPECT_NEAR(gapAt(hits[0].distance), 0.0, 1e-4) << "trial " << trial;
            EXPECT_NEAR(shapeDistance(c, hits[0].point.x, hits[0].point.y), 0.0, 1e-4) << "trial " << trial;
            Vector2 out = hits[0].centroid - hits[0].point;
            if (radius > 0) {
                // With a radius of 0.3 and a normal pointing straight up, the centre must lie 0.3
                // above the contact point.
                EXPECT_NEAR(Vector2::dot(out, hits[0].normal), radius, 1e-4) << "trial " << trial;
            }
            // The normal has to face against the motion, or reflecting about it would send a ball
            // into the surface.
            EXPECT_LT(Vector2::dot(hits[0].normal, dir), 0.0f) << "trial " << trial;
        }
        // Nothing is entered before the reported contact (or at all when there is none).
        for (int k = 0; k < kSamples; ++k) {
            // Divides the path into 400 equal steps, 0.015 apart when there is no hit and the
            // limit is 6. The end itself is not sampled, as the circle touches there.
            double t = limit * k / kSamples;
            ASSERT_GT(gapAt(t), -1e-4) << "trial " << trial << " t " << t << " reported " << limit;
        }
    }
    EXPECT_GT(hitsSeen, 1800);  // most aims pass over the shape
}

TEST(CastRandom, BouncingBallNeverReflectsIntoWhatItLeftNorEscapes) {
    // Walls and rotated bricks; the ball follows each cast to its first hit and mirrors there,
    // as the game's balls do. Touching what it just left must not count as a new hit.
    Random rng(5u);
    PhysicsScene2D scene(Rect{-3.52f, -4.8f, 7.04f, 12.8f}, 0.64f);
    ColliderDesc2D wall;
    wall.layer = 10;
    // Half the wall's width is added to the inner face, so the open space runs from -3.52 to 3.52
    // in x and from -4.5 to 8.0 in y.
    wall.position = {-3.52f - 5.0f, 0};
    scene.addBox({10, 40}, wall);
    wall.position = {3.52f + 5.0f, 0};
    scene.addBox({10, 40}, wall);
    wall.position = {0, 8.0f + 5.0f};
    scene.addBox({30, 10}, wall);
    wall.position = {0, -4.5f - 5.0f};
    wall.layer = 11;
    scene.addBox({30, 10}, wall);
    for (int i = 0; i < 40; ++i) {
        ColliderDesc2D d;
        d.layer = 9;
        // Picks one of 11 columns and 16 rows, 0.64 apart. The lowest centre is at -2.88 and a
        // brick reaches at most about 0.43 from it, so none touches the ball at its start near the
        // bottom.
        d.position = {-3.2f + 0.64f * rng.below(11), -2.88f + 0.64f * rng.below(16)};
        d.rotation = rng.pick(std::array<float, 3>{0.0f, 45.0f, rng.range(0, 90)});
        if (rng.below(2)) {
            scene.addBox({0.6f, 0.6f}, d);
        } else {
            const Vector2 tri[] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {-0.3f, 0.3f}};
            scene.addPolygon(tri, d);
        }
    }
    const float radius = 0.09f;
    Vector2 pos{0.0f, -4.5f + radius};  // resting on the bottom line
    Vector2 dir = Vector2{0.3f, 1.0f}.normalized();
    ColliderHandle last;
    std::array<CastHit2D, 16> hits{};
    for (int bounce = 0; bounce < 5000; ++bounce) {
        int n = scene.circleCast(pos, radius, dir, 9999, 19968, hits);
        // The walls close the space on every side and the cast is far longer than the board, so
        // finding nothing means the ball got out or a wall was missed.
        ASSERT_GT(n, 0) << "bounce " << bounce;
        // All shapes here are convex, so a straight flight away from one cannot meet it again. The
        // same collider twice in a row would mean the contact being left was taken for a new hit.
        ASSERT_NE(hits[0].collider, last) << "bounce " << bounce << " hit what it just left";
        pos = hits[0].centroid;
        // Normalising after each reflection keeps rounding from slowly changing the direction's
        // length over thousands of bounces.
        dir = Vector2::reflect(dir, hits[0].normal).normalized();
        last = hits[0].collider;
        ASSERT_TRUE(pos.x > -3.52f && pos.x < 3.52f && pos.y > -4.5f && pos.y < 8.0f) << "bounce " << bounce;
        // The ball at its contact overlaps nothing (a shrunken circle touches nothing).
        ASSERT_EQ(scene.circleCast(pos, radius * 0.99f, {}, 0, 19968, hits), 0) << "bounce " << bounce;
    }
}

}  // namespace
}  // namespace engine
