/*
 * Runs timed value changes as coroutines. The public overloads choose the range and the clock,
 * then move their callbacks into one of two local coroutines. Those take their parameters by value
 * because the routine outlives the call that made it.
 */
#include "framework/tween/pTween.h"

#include <algorithm>

#include "engine/Engine.h"

namespace {

engine::Routine tween(float duration, float startValue, float endValue, pTween::ValueCallback callback,
                      pTween::ValueCallback complete, bool realtime) {
    float elapsed = 0.0f;
    if (callback) callback(startValue);
    co_await engine::NextFrame{};
    // A duration of 0 or less skips the loop, so the division is never by zero. Going from 0 to 10
    // in 1 s with 0.4 s frames reports 0, 4, 8, 10; the clamp stops the last one at 10 instead of
    // 12.
    while (elapsed < duration) {
        elapsed += realtime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        if (callback) callback(startValue + t * (endValue - startValue));
        co_await engine::NextFrame{};
    }
    if (complete)
        complete(endValue);
    else if (callback)
        callback(endValue);
}

engine::Routine whileHolds(pTween::Condition condition, pTween::ValueCallback callback,
                           pTween::ValueCallback complete) {
    float elapsed = 0.0f;
    bool first = true;
    for (;;) {
        const bool holds = condition && condition();
        // The first pass adds nothing, as that frame's time passed before the start. The frame in
        // which the condition fails is counted: with 0.5 s frames and two passes that hold,
        // callback gets 0 and 0.5, and the end call gets 1.0.
        if (!first) elapsed += engine::Time::deltaTime();
        first = false;
        if (!holds) break;
        if (callback) callback(elapsed);
        co_await engine::NextFrame{};
    }
    if (complete)
        complete(elapsed);
    else if (callback)
        callback(elapsed);
}

}  // namespace

engine::Routine pTween::To(float duration, float startValue, float endValue, ValueCallback callback,
                           ValueCallback complete) {
    return tween(duration, startValue, endValue, std::move(callback), std::move(complete), false);
}

engine::Routine pTween::To(float duration, ValueCallback callback, ValueCallback complete) {
    return To(duration, 0.0f, 1.0f, std::move(callback), std::move(complete));
}

engine::Routine pTween::RealtimeTo(float duration, float startValue, float endValue,
                                   ValueCallback callback, ValueCallback complete) {
    return tween(duration, startValue, endValue, std::move(callback), std::move(complete), true);
}

engine::Routine pTween::RealtimeTo(float duration, ValueCallback callback, ValueCallback complete) {
    return RealtimeTo(duration, 0.0f, 1.0f, std::move(callback), std::move(complete));
}

engine::Routine pTween::While(Condition fnCheckCondition, ValueCallback callback, ValueCallback complete) {
    return whileHolds(std::move(fnCheckCondition), std::move(callback), std::move(complete));
}
