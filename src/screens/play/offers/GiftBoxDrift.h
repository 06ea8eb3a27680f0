#pragma once

#include <functional>

namespace Trelix6 {

// The gift box's way across the screen: it enters big and fast from beyond the left edge,
// shrinks to its resting size within a third of a second, then drifts right on a gentle
// wave until it has left the right edge.
class GiftBoxDrift {
public:
    static constexpr float kEnterSeconds = 0.3334f;
    static constexpr float kEnterScale = 4.0f;
    static constexpr float kRestScale = 1.5f;
    static constexpr float kEnterSpeedFactor = 4.0f;
    static constexpr float kSpeed = 0.6667f;   // world units a second at factor 1
    static constexpr float kEdgeMargin = 0.8f;

    // halfWidth: half the visible width in world units; curve: the shared easing (linear
    // when empty).
    GiftBoxDrift(float halfWidth, std::function<float(float)> curve);

    // One frame of dt scaled seconds at the elapsed time t (since the box appeared);
    // false once the box has left the screen.
    bool Step(float t, float dt);

    float X() const { return x_; }
    float Y(float t) const;
    float Scale() const { return scale_; }
    float SpeedFactor() const { return speedFactor_; }
    float Size() const { return size_; }

private:
    std::function<float(float)> curve_;
    float size_;
    float x_;
    int phase_ = 0;
    float scale_ = kEnterScale;
    float speedFactor_ = kEnterSpeedFactor;
};

}  // namespace Trelix6
