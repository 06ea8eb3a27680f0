#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/BezierSpline.h"

using engine::BezierSpline;
using engine::Vector2;

namespace {

// One straight segment whose handles sit near its start: the parameter crawls at first and
// races at the end, so equal steps of t are far from equal steps along the line.
BezierSpline Lopsided() {
    return BezierSpline({{0, 0}, {1, 0}, {2, 0}, {300, 0}});
}

// Two quarter-ish arcs joined into an S.
BezierSpline SCurve() {
    return BezierSpline({{0, 0}, {0, 55}, {45, 100}, {100, 100}, {155, 100}, {200, 145}, {200, 200}});
}

}  // namespace

TEST(BezierSpline, LengthOfAStraightSegmentAndOfAnArc) {
    EXPECT_NEAR(BezierSpline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}).length(), 30.0f, 1e-3f);
    EXPECT_NEAR(Lopsided().length(), 300.0f, 1e-2f);
    // A quarter circle of radius 100 drawn with the usual handle length 0.5523 r.
    const BezierSpline quarter({{100, 0}, {100, 55.23f}, {55.23f, 100}, {0, 100}});
    EXPECT_NEAR(quarter.length(), 100.0f * 3.14159265f / 2.0f, 0.2f);
}

TEST(BezierSpline, MovingByADistanceCoversThatDistanceAlongTheCurve) {
    for (const BezierSpline& s : {Lopsided(), SCurve()}) {
        const float step = s.length() / 10.0f;
        float t = 0.0f;
        for (int i = 1; i <= 10; ++i) {
            const float next = s.advance(t, step);
            EXPECT_NEAR(s.distanceAt(next) - s.distanceAt(t), step, 1e-2f * step) << "step " << i;
            // Short steps on a smooth curve: the chord is nearly the arc.
            EXPECT_GT(Vector2::distance(s.pointAt(t), s.pointAt(next)), 0.9f * step);
            t = next;
        }
        EXPECT_NEAR(t, 1.0f, 1e-4f);
    }
    // On the lopsided line the middle of the length is nowhere near t = 0.5.
    const BezierSpline line = Lopsided();
    EXPECT_NEAR(line.pointAt(line.tAtDistance(150.0f)).x, 150.0f, 0.5f);
    EXPECT_GT(std::fabs(line.pointAt(0.5f).x - 150.0f), 50.0f);
}

TEST(BezierSpline, AdvanceStopsAtBothEndsAndGoesBack) {
    const BezierSpline s = SCurve();
    EXPECT_FLOAT_EQ(s.advance(0.9f, s.length()), 1.0f);
    EXPECT_FLOAT_EQ(s.advance(0.1f, -s.length()), 0.0f);
    const float there = s.advance(0.25f, 40.0f);
    EXPECT_NEAR(s.advance(there, -40.0f), 0.25f, 1e-3f);
    for (float t : {0.0f, 0.3f, 0.5f, 0.77f, 1.0f}) EXPECT_NEAR(s.tAtDistance(s.distanceAt(t)), t, 1e-3f);
}

TEST(BezierSpline, SegmentsMeetAtTheirAnchorsAndTangentsFollowTheTravel) {
    const BezierSpline s = SCurve();
    ASSERT_EQ(s.segmentCount(), 2);
    EXPECT_NEAR(s.pointAt(0.5f).x, 100.0f, 1e-3f);
    EXPECT_NEAR(s.pointAt(0.5f).y, 100.0f, 1e-3f);
    EXPECT_NEAR(s.pointAt(1.0f).x, 200.0f, 1e-3f);
    EXPECT_NEAR(s.tangentAt(0.0f).y, 1.0f, 1e-4f);  // starts upwards
    EXPECT_NEAR(s.tangentAt(0.5f).x, 1.0f, 1e-4f);  // rightwards at the joint
    // A handle sitting on its anchor still gives a direction.
    const BezierSpline flat({{0, 0}, {0, 0}, {10, 0}, {20, 0}});
    EXPECT_NEAR(flat.tangentAt(0.0f).x, 1.0f, 1e-3f);
}

TEST(BezierSpline, TooFewPointsMakeAnEmptyPath) {
    const BezierSpline none;
    EXPECT_TRUE(none.empty());
    EXPECT_FLOAT_EQ(none.length(), 0.0f);
    EXPECT_FLOAT_EQ(none.advance(0.3f, 10.0f), 0.0f);
    const BezierSpline three({{5, 6}, {7, 8}, {9, 10}});
    EXPECT_TRUE(three.empty());
    EXPECT_FLOAT_EQ(three.pointAt(0.7f).x, 5.0f);
    // Points past the last whole segment are left out.
    EXPECT_EQ(BezierSpline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}).segmentCount(), 1);
}
