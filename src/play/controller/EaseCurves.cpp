/*
 * Computes a bounce from four parabola pieces in EaseOutBounce; the other two bounces are built
 * from it by mirroring and joining, and PingPong folds a growing time into a back-and-forth one.
 */
#include "play/controller/EaseCurves.h"

#include <algorithm>
#include <cmath>

namespace Trelix6 {

float EaseCurves::EaseOutBounce(float start, float end, float value) {
    end -= start;
    if (value < 1.0f / 2.75f) return end * (7.5625f * value * value) + start;
    if (value < 2.0f / 2.75f) {
        value -= 1.5f / 2.75f;
        return end * (7.5625f * value * value + 0.75f) + start;
    }
    if (value < 2.5f / 2.75f) {
        value -= 2.25f / 2.75f;
        return end * (7.5625f * value * value + 0.9375f) + start;
    }
    value -= 2.625f / 2.75f;
    // At value 1 the square term gives 0.015625, which with 0.984375 lands on end.
    return end * (7.5625f * value * value + 0.984375f) + start;
}

float EaseCurves::EaseInBounce(float start, float end, float value) {
    end -= start;
    return end - EaseOutBounce(0.0f, end, 1.0f - value) + start;
}

float EaseCurves::EaseInOutBounce(float start, float end, float value) {
    end -= start;
    if (value < 0.5f) return EaseInBounce(0.0f, end, value * 2.0f) * 0.5f + start;
    return EaseOutBounce(0.0f, end, value * 2.0f - 1.0f) * 0.5f + end * 0.5f + start;
}

float EaseCurves::PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float span = length * 2.0f;
    // For t = 0.7 and length 0.2, span is 0.4 and repeated 0.3, so the result is 0.1 on the way
    // down. The clamp catches rounding at the ends.
    const float repeated = std::clamp(t - std::floor(t / span) * span, 0.0f, span);
    return length - std::fabs(repeated - length);
}

}  // namespace Trelix6
