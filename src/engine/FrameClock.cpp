/*
 * Turns each frame's raw duration into capped, scaled and smoothed times.
 */
#include "engine/FrameClock.h"

namespace engine {

void FrameClock::advance(float unscaledDt) {
    if (unscaledDt < 0.0f) unscaledDt = 0.0f;
    // Added before the cap: a 0.5 s frame moves realtime by 0.5 but unscaledTime by 0.1.
    realtime += unscaledDt;
    float capped = unscaledDt > kMaxDeltaTime ? kMaxDeltaTime : unscaledDt;
    unscaledDeltaTime = capped;
    unscaledTime += capped;
    deltaTime = capped * timeScale;
    time += deltaTime;
    smoothDeltaTime =
        frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * kSmoothing;
    ++frameCount;
}

}  // namespace engine
