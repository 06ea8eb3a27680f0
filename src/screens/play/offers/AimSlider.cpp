#include "screens/play/offers/AimSlider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Trelix6 {

float AimSlider::AngleOf(float ratio) {
    // Two halves, so that both ends and the middle come out exact.
    if (ratio < 0.5f) return -kMaxAngle + kMaxAngle * std::clamp(2.0f * ratio, 0.0f, 1.0f);
    return kMaxAngle * std::clamp(2.0f * ratio - 1.0f, 0.0f, 1.0f);
}

engine::Vector3 AimSlider::DirectionOf(float degrees) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::sin(rad), std::cos(rad), 0.0f};
}

}  // namespace Trelix6
