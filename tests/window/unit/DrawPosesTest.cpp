#include <gtest/gtest.h>

#include "engine/backend/sdl/DrawPoses.h"

using namespace engine;

namespace {

TEST(DrawPosesTest, InnerAnimatorsActBeforeOuterOnes) {
    // A pop-up scaled to half about (100, 100), holding a button moved 10 px right.
    DrawPoses::Chain c;
    c.steps.push_back({{0, 0}, {1, 1}, {10, 0}});        // the button's own animator
    c.steps.push_back({{100, 100}, {0.5f, 0.5f}, {}});  // the pop-up's
    EXPECT_EQ(DrawPoses::apply(c, Vector2{100, 100}), (Vector2{105, 100}));
    EXPECT_EQ(DrawPoses::apply(c, Vector2{200, 300}), (Vector2{155, 200}));
    Vector2 pts[2] = {{0, 0}, {100, 100}};
    DrawPoses::apply(DrawPoses::Chain{}, pts, 2);
    EXPECT_EQ(pts[0], (Vector2{0, 0}));
}

}  // namespace
