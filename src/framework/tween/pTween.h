#pragma once

#include <functional>

#include "engine/Routine.h"

// Routines that spread work over frames. Each returns a routine for the caller to start
// on one of its own behaviours, which steps it once a frame (the first step at once) and
// stops it, without calling `complete`, when that behaviour's object is hidden or destroyed.
class pTween {
public:
    using ValueCallback = std::function<void(float)>;
    using Condition = std::function<bool()>;

    // From startValue to endValue over `duration` seconds of game (scaled) time: the
    // callback gets startValue at once, then the interpolated value each frame (endValue in
    // the frame the duration is reached); one frame later complete(endValue), or
    // callback(endValue) when there is no `complete`.
    static engine::Routine To(float duration, float startValue, float endValue, ValueCallback callback,
                              ValueCallback complete = {});
    static engine::Routine To(float duration, ValueCallback callback, ValueCallback complete = {});
    // The same on real (unscaled) time.
    static engine::Routine RealtimeTo(float duration, float startValue, float endValue,
                                      ValueCallback callback, ValueCallback complete = {});
    static engine::Routine RealtimeTo(float duration, ValueCallback callback, ValueCallback complete = {});

    // Each frame while the condition holds, callback(elapsed game time); when it fails,
    // complete(elapsed), or callback(elapsed) when there is no `complete`. A condition that
    // fails at once completes within the start.
    static engine::Routine While(Condition fnCheckCondition, ValueCallback callback = {},
                                 ValueCallback complete = {});
};
