// Single-collider circle casts against shapes whose answers are worked out by hand.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsScene2D.h"

namespace engine {
namespace {

// Casts a circle at a single collider, one table row at a time, and compares the hit with numbers
// worked out by hand. Each row pairs a builder, which adds the collider to a scene, with the
// cast's arguments and the hit it should give. The parameterised test at the end takes a row,
// builds its shape afresh in a scene without a broadphase grid and in one with it, and holds both
// to the same numbers. A row that should miss is checked by its hit count alone.
constexpr std::int32_t kAll = -1;
// Absolute and per component. It is smaller than the 5e-5 offsets in the slop rows, so a centroid
// snapped to 1.5 would fail there.
constexpr float kTol = 2e-5f;
// Half the diagonal of the 2 by 2 box: how far its corners lie from the centre once it is turned
// by 45 degrees.
const float kRoot2 = std::sqrt(2.0f);

// Distance is in world units whatever the direction's length: {7, 0} gives the same 3.5 as {1, 0}.
// From a clear start the values hang together: -5 + 3.5 puts the centroid at -1.5, and stepping
// back along the normal by the radius 0.5 gives the point at -1. A start overlap need not satisfy
// that last step.
struct Expect {
    float distance;
    Vector2 centroid;
    Vector2 normal;
    Vector2 point;
};

// The table fills these fields by position, so a change in their order changes what the rows mean.
struct CastCase {
    std::string name;
    std::function<void(PhysicsScene2D&)> build;
    Vector2 origin;
    float radius;
    Vector2 direction;
    float distance;
    bool hits;
    // Defaulted so that a row expecting a miss can leave it out; the test doesn't read it then.
    Expect expect{};
};

void box2x2(PhysicsScene2D& s) { s.addBox({2, 2}); }

void rotatedBox(PhysicsScene2D& s) {
    ColliderDesc2D d;
    d.rotation = 45.0f;
    s.addBox({2, 2}, d);
}

// Swapping the last two points reverses the winding and leaves the outline alone, so both windings
// must give the same hit. In the world the base runs from (10, 0) to (12, 0).
void triangle(PhysicsScene2D& s, bool clockwise) {
    std::vector<Vector2> pts{{0, 0}, {2, 0}, {1, 2}};
    if (clockwise) std::swap(pts[1], pts[2]);
    ColliderDesc2D d;
    d.position = {10, 0};
    s.addPolygon(pts, d);
}

void edge(PhysicsScene2D& s) {
    const Vector2 pts[] = {{-2, 0}, {2, 0}};
    s.addEdgeChain(pts);
}

// The cast starts inside the corner at height 1 and meets the upright segment at x = 2, so the
// centre stops at 2 - 0.25 = 1.75.
void lChain(PhysicsScene2D& s) {
    const Vector2 pts[] = {{-2, 0}, {2, 0}, {2, 2}};
    s.addEdgeChain(pts);
}

// Unit normal of the rotated box's upper-left face.
const Vector2 kFaceN{-std::sqrt(0.5f), std::sqrt(0.5f)};

// BoxCorner rests on a 3-4-5 triangle: the centre passes 0.3 below the corner at (-1, -1), so with
// radius 0.5 it touches 0.4 before it, at x = -1.4, which is 1.6 from -3. The slop rows come in
// sizes on both sides of the allowance: 5e-5 still counts as touching, where the direction
// decides, while an overlap of 2e-4 is a hit even when moving out.
std::vector<CastCase> cases() {
    return {
        {"BoxFace", box2x2, {-5, 0}, 0.5f, {1, 0}, 100, true, {3.5f, {-1.5f, 0}, {-1, 0}, {-1, 0}}},
        {"BoxFaceUnnormalisedDirection", box2x2, {-5, 0}, 0.5f, {7, 0}, 100, true,
         {3.5f, {-1.5f, 0}, {-1, 0}, {-1, 0}}},
        {"BoxCorner", box2x2, {-3, -1.3f}, 0.5f, {1, 0}, 100, true,
         {1.6f, {-1.4f, -1.3f}, {-0.8f, -0.6f}, {-1, -1}}},
        {"RotatedBoxFace", rotatedBox, kFaceN * 4.0f, 0.5f, -kFaceN, 100, true,
         {2.5f, kFaceN * 1.5f, kFaceN, kFaceN}},
        {"RotatedBoxVertexHeadOn", rotatedBox, {-5, 0}, 0.5f, {1, 0}, 100, true,
         {5.0f - kRoot2 - 0.5f, {-kRoot2 - 0.5f, 0}, {-1, 0}, {-kRoot2, 0}}},
        {"PolygonFace", [](PhysicsScene2D& s) { triangle(s, false); }, {11, -3}, 0.25f, {0, 1}, 100, true,
         {2.75f, {11, -0.25f}, {0, -1}, {11, 0}}},
        {"PolygonClockwise", [](PhysicsScene2D& s) { triangle(s, true); }, {11, -3}, 0.25f, {0, 1}, 100, true,
         {2.75f, {11, -0.25f}, {0, -1}, {11, 0}}},
        {"EdgeFromBelow", edge, {0, -3}, 0.25f, {0, 1}, 100, true, {2.75f, {0, -0.25f}, {0, -1}, {0, 0}}},
        {"EdgeFromAbove", edge, {0, 3}, 0.25f, {0, -1}, 100, true, {2.75f, {0, 0.25f}, {0, 1}, {0, 0}}},
        {"EdgeEndCap", edge, {-5, 0}, 0.25f, {1, 0}, 100, true, {2.75f, {-2.25f, 0}, {-1, 0}, {-2, 0}}},
        {"ChainInnerCorner", lChain, {0, 1}, 0.25f, {1, 0}, 100, true, {1.75f, {1.75f, 1}, {-1, 0}, {2, 1}}},
        {"Ray", box2x2, {-5, 0}, 0.0f, {1, 0}, 100, true, {4.0f, {-1, 0}, {-1, 0}, {-1, 0}}},
        {"ExactlyAtMaxDistance", box2x2, {-5, 0}, 0.5f, {1, 0}, 3.5f, true,
         {3.5f, {-1.5f, 0}, {-1, 0}, {-1, 0}}},
        {"EndlessDistance", box2x2, {-5, 0}, 0.5f, {1, 0}, INFINITY, true, {3.5f, {-1.5f, 0}, {-1, 0}, {-1, 0}}},
        {"JustShortOfMaxDistance", box2x2, {-5, 0}, 0.5f, {1, 0}, 3.49f, false},
        {"Miss", box2x2, {-5, 1.6f}, 0.5f, {1, 0}, 100, false},
        {"PointingAway", box2x2, {-5, 0}, 0.5f, {-1, 0}, 100, false},
        // Start overlaps: distance 0, the circle's own centre, the way out.
        {"StartOverlapCentreInside", box2x2, {0.9f, 0}, 0.5f, {1, 0}, 100, true,
         {0.0f, {0.9f, 0}, {1, 0}, {1, 0}}},
        {"StartOverlapCentreOutside", box2x2, {1.3f, 0.2f}, 0.5f, {0, 1}, 100, true,
         {0.0f, {1.3f, 0.2f}, {1, 0}, {1, 0.2f}}},
        {"StartOverlapEdge", edge, {0.5f, 0.1f}, 0.25f, {1, 0}, 100, true,
         {0.0f, {0.5f, 0.1f}, {0, 1}, {0.5f, 0}}},
        {"StartOverlapJustPastSlop", box2x2, {1.5f - 2e-4f, 0}, 0.5f, {1, 0}, 100, true,
         {0.0f, {1.5f - 2e-4f, 0}, {1, 0}, {1, 0}}},
        // Touching: only motion into the surface is a contact.
        {"TouchingLeaving", box2x2, {1.5f, 0}, 0.5f, {1, 0}, 100, false},
        {"TouchingAlong", box2x2, {1.5f, 0}, 0.5f, {0, 1}, 100, false},
        {"TouchingInto", box2x2, {1.5f, 0}, 0.5f, {-1, 0.5f}, 100, true, {0.0f, {1.5f, 0}, {1, 0}, {1, 0}}},
        {"TouchingWithinSlopLeaving", box2x2, {1.5f - 5e-5f, 0}, 0.5f, {1, 1}, 100, false},
        {"TouchingWithinSlopAlong", box2x2, {1.5f - 5e-5f, 0}, 0.5f, {0, -1}, 100, false},
        {"TouchingWithinSlopInto", box2x2, {1.5f - 5e-5f, 0}, 0.5f, {-1, 0}, 100, true,
         {0.0f, {1.5f - 5e-5f, 0}, {1, 0}, {1, 0}}},
        // Leaving the corner while heading below the top face's plane still reports nothing.
        {"TouchingOutsideWithinSlopInto", box2x2, {1.5f + 5e-5f, 0}, 0.5f, {-1, 0}, 100, true,
         {0.0f, {1.5f + 5e-5f, 0}, {1, 0}, {1, 0}}},
        {"TouchingOutsideWithinSlopLeaving", box2x2, {1.5f + 5e-5f, 0}, 0.5f, {1, 0}, 100, false},
        {"ApartBeyondSlopInto", box2x2, {1.5f + 5e-4f, 0}, 0.5f, {-1, 0}, 100, true,
         {5e-4f, {1.5f, 0}, {1, 0}, {1, 0}}},
        {"TouchingCornerLeaving", box2x2, {1 + 0.3f, 1 + 0.4f}, 0.5f, {0.9f, -0.1f}, 100, false},
        {"TouchingEdgeLeaving", edge, {0, 0.25f}, 0.25f, {0.3f, 1}, 100, false},
        // Sliding past the top face exactly tangent is a graze, not a contact.
        {"TangentGraze", box2x2, {-5, 1.5f}, 0.5f, {1, 0}, 100, false},
        {"ZeroDirectionOverlap", box2x2, {1.2f, 0}, 0.5f, {0, 0}, 100, true, {0.0f, {1.2f, 0}, {1, 0}, {1, 0}}},
        {"ZeroDirectionTouching", box2x2, {1.5f, 0}, 0.5f, {0, 0}, 100, false},
        {"ZeroDirectionApart", box2x2, {3, 0}, 0.5f, {0, 0}, 100, false},
        {"ZeroDistanceInto", box2x2, {1.5f, 0}, 0.5f, {-1, 0}, 0, true, {0.0f, {1.5f, 0}, {1, 0}, {1, 0}}},
    };
}

void expectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

// Test names show the case name, not the bytes of the case.
void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

class CircleCastCases : public ::testing::TestWithParam<CastCase> {};

TEST_P(CircleCastCases, HitsAsWorkedOut) {
    const CastCase& c = GetParam();
    // Every case runs both without a grid and with one, whose answer must be the same.
    PhysicsScene2D plain;
    // Covers x from -8 to 16 and y from -8 to 8, which takes in the triangle near x = 11 as well
    // as the shapes around the origin.
    PhysicsScene2D gridded(Rect{-8, -8, 24, 16}, 0.64f);
    for (PhysicsScene2D* scene : {&plain, &gridded}) {
        c.build(*scene);
        // Room for more than the one expected hit, so that a collider reported twice shows up in
        // the count.
        std::array<CastHit2D, 16> hits{};
        int n = scene->circleCast(c.origin, c.radius, c.direction, c.distance, kAll, hits);
        // Fatal, because the checks below read the first slot, which a cast without hits has not
        // filled.
        ASSERT_EQ(n, c.hits ? 1 : 0);
        if (!c.hits) continue;
        EXPECT_NEAR(hits[0].distance, c.expect.distance, kTol);
        expectNear(hits[0].centroid, c.expect.centroid, "centroid");
        expectNear(hits[0].normal, c.expect.normal.normalized(), "normal");
        expectNear(hits[0].point, c.expect.point, "point");
        // Exact on purpose: a contact at the start must hand back the origin itself, not a point
        // recomputed close to it.
        if (c.expect.distance == 0.0f) {
            EXPECT_EQ(hits[0].centroid, c.origin) << "start contact keeps the origin";
        }
    }
}

// The row's name becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, CircleCastCases, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CastCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
