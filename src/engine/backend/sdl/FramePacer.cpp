/*
 * Paces a loop by sleeping up to a running deadline and measuring the real time between calls; the
 * first call only starts the schedule.
 */
#include "engine/backend/sdl/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::FramePacer(double framesPerSecond)
    : FramePacer(framesPerSecond, [] { return Clock::now(); },
                 [](Clock::duration d) { std::this_thread::sleep_for(d); }) {}

FramePacer::FramePacer(double framesPerSecond, NowFn now, SleepFn sleep)
    : fps_(framesPerSecond > 0.0 ? framesPerSecond : 70.0),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps_))),
      now_(std::move(now)),
      sleep_(std::move(sleep)) {}

double FramePacer::waitForNextFrame() {
    Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        last_ = now;
        deadline_ = now + period_;
        return 0.0;
    }
    if (now < deadline_) {
        sleep_(deadline_ - now);
        // The clock is read again because a sleep can overshoot. The next deadline still counts
        // from the old one, so at 70 frames a second waking 2 ms late shortens the next wait
        // instead of adding drift.
        now = now_();
    }
    // A late frame restarts the schedule from now instead of owing frames.
    deadline_ = (now - deadline_ > period_) ? now + period_ : deadline_ + period_;
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace engine
