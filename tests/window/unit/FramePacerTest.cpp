#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/sdl/FramePacer.h"

using engine::FramePacer;
using Clock = FramePacer::Clock;

namespace {

// A clock that only moves when the pacer sleeps or a frame "works".
struct FakeTime {
    Clock::time_point now{};
    std::vector<double> sleeps;
    FramePacer pacer(double fps) {
        return FramePacer(
            fps, [this] { return now; },
            [this](Clock::duration d) {
                sleeps.push_back(std::chrono::duration<double>(d).count());
                now += d;
            });
    }
    void work(double seconds) { now += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); }
};

TEST(FramePacerTest, HoldsSeventyFramesASecond) {
    FakeTime t;
    FramePacer p = t.pacer(70.0);
    EXPECT_EQ(p.waitForNextFrame(), 0.0);
    double total = 0.0;
    for (int i = 0; i < 70; ++i) {
        t.work(0.004);  // a light frame
        double dt = p.waitForNextFrame();
        EXPECT_NEAR(dt, 1.0 / 70.0, 1e-6);
        total += dt;
    }
    EXPECT_NEAR(total, 1.0, 1e-5);
    ASSERT_EQ(t.sleeps.size(), 70u);
    EXPECT_NEAR(t.sleeps.back(), 1.0 / 70.0 - 0.004, 1e-6);
}

TEST(FramePacerTest, ALateFrameIsNotFollowedByABurst) {
    FakeTime t;
    FramePacer p = t.pacer(70.0);
    p.waitForNextFrame();
    t.work(0.1);  // a stall of seven frames
    EXPECT_NEAR(p.waitForNextFrame(), 0.1, 1e-6);
    t.sleeps.clear();
    t.work(0.001);
    // The next frame still waits a whole period from the stall's end, minus its own work.
    EXPECT_NEAR(p.waitForNextFrame(), 1.0 / 70.0, 1e-6);
    ASSERT_EQ(t.sleeps.size(), 1u);
    EXPECT_NEAR(t.sleeps[0], 1.0 / 70.0 - 0.001, 1e-6);
}

}  // namespace
