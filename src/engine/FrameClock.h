#pragma once

namespace engine {

// Frame timing, advanced once per Engine::step.
struct FrameClock {
    static constexpr float kMaxDeltaTime = 0.1f;

    double time = 0.0;            // scaled seconds since start
    double unscaledTime = 0.0;    // unscaled seconds since start (capped per frame)
    double realtime = 0.0;        // real seconds since start, uncapped
    float deltaTime = 0.0f;       // scaled, capped
    float unscaledDeltaTime = 0.0f;  // capped
    // deltaTime with frame-to-frame jitter filtered out (steady frames give deltaTime itself);
    // for motion that should not stutter with uneven frames.
    float smoothDeltaTime = 0.0f;
    static constexpr float kSmoothing = 0.2f;  // share of a new frame in the smoothed value
    float timeScale = 1.0f;
    long long frameCount = 0;

    void advance(float unscaledDt);
};

}  // namespace engine
