#pragma once

#include <chrono>
#include <functional>

namespace engine {

// Keeps the app loop at a fixed frame rate: each frame has a deadline one period after
// the previous one, and the loop sleeps until it. A frame that runs late moves the
// deadlines on from now rather than rushing to catch up, so a stall is not followed by a
// burst of short frames.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    using NowFn = std::function<Clock::time_point()>;
    using SleepFn = std::function<void(Clock::duration)>;

    explicit FramePacer(double framesPerSecond = 70.0);
    // Tests drive the pacer with their own clock and sleep.
    FramePacer(double framesPerSecond, NowFn now, SleepFn sleep);

    double framesPerSecond() const { return fps_; }
    Clock::duration period() const { return period_; }

    // Sleeps until this frame's deadline and returns the seconds since the previous call
    // (0 for the first), which the loop hands to Engine::step.
    double waitForNextFrame();

private:
    double fps_;
    Clock::duration period_;
    NowFn now_;
    SleepFn sleep_;
    Clock::time_point deadline_{};
    Clock::time_point last_{};
    bool started_ = false;
};

}  // namespace engine
