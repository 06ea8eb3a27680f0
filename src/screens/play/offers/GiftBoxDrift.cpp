/*
 * Keeps the box's place and size frame by frame: Step adds up x_ from -size_ to size_, while Y
 * depends on elapsed time alone.
 */
#include "screens/play/offers/GiftBoxDrift.h"

#include <algorithm>
#include <cmath>

namespace Trelix6 {

GiftBoxDrift::GiftBoxDrift(float halfWidth, std::function<float(float)> curve)
    : curve_(std::move(curve)), size_(halfWidth + kEdgeMargin), x_(-size_) {}

bool GiftBoxDrift::Step(float t, float dt) {
    if (phase_ == 0 && t < kEnterSeconds) {
        const float u = t / kEnterSeconds;
        const float eased = curve_ ? curve_(u) : u;
        scale_ = kEnterScale - (kEnterScale - kRestScale) * std::clamp(eased, 0.0f, 1.0f);
        speedFactor_ = kEnterSpeedFactor;
    } else {
        if (phase_ == 0) {
            phase_ = 1;
            scale_ = kRestScale;
        }
        speedFactor_ = 1.0f;
    }
    // The entrance covers about 4 × 0.6667 × 0.3334 = 0.89 units, just past the 0.8 margin.
    x_ += speedFactor_ * dt * kSpeed;
    return x_ < size_;
}

float GiftBoxDrift::Y(float t) const { return std::cos(2.5f * t) * 0.25f - 1.0f; }

}  // namespace Trelix6
