/*
 * Evaluates a chain of cubic Bezier segments and converts between the parameter t and distance
 * along the curve. The constructor samples the curve into a table of cumulative lengths;
 * distanceAt() reads it forwards, tAtDistance() searches it backwards, and advance() chains the
 * two. Points and tangents do not need the table: locate() picks the segment and the Bernstein
 * formulas do the rest.
 */
#include "engine/base/BezierSpline.h"

#include <algorithm>

namespace engine {

namespace {

float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}

}  // namespace

BezierSpline::BezierSpline(std::vector<Vector2> controlPoints) : points_(std::move(controlPoints)) {
    // Neighbouring segments share an anchor: 7 points make 2 segments, and 9 still make 2.
    segments_ = points_.size() >= 4 ? static_cast<int>((points_.size() - 1) / 3) : 0;
    if (segments_ == 0) return;
    const int samples = segments_ * kSamplesPerSegment;
    lengths_.reserve(static_cast<std::size_t>(samples) + 1);
    lengths_.push_back(0.0f);
    // pointAt() relies on points_ and segments_, so both must be set before sampling starts.
    Vector2 previous = pointAt(0.0f);
    for (int i = 1; i <= samples; ++i) {
        const Vector2 p = pointAt(static_cast<float>(i) / static_cast<float>(samples));
        lengths_.push_back(lengths_.back() + Vector2::distance(previous, p));
        previous = p;
    }
}

void BezierSpline::locate(float t, int& segment, float& u) const {
    const float scaled = Clamp01(t) * static_cast<float>(segments_);
    // At t = 1 the product equals segments_, one past the last index; the cap gives the last
    // segment with u = 1.
    segment = std::min(static_cast<int>(scaled), segments_ - 1);
    u = scaled - static_cast<float>(segment);
}

Vector2 BezierSpline::segmentPoint(int segment, float u) const {
    const std::size_t i = static_cast<std::size_t>(segment) * 3;
    const Vector2 &p0 = points_[i], &p1 = points_[i + 1], &p2 = points_[i + 2], &p3 = points_[i + 3];
    const float v = 1.0f - u;
    return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

Vector2 BezierSpline::segmentDerivative(int segment, float u) const {
    const std::size_t i = static_cast<std::size_t>(segment) * 3;
    const Vector2 &p0 = points_[i], &p1 = points_[i + 1], &p2 = points_[i + 2], &p3 = points_[i + 3];
    const float v = 1.0f - u;
    return (p1 - p0) * (3.0f * v * v) + (p2 - p1) * (6.0f * v * u) + (p3 - p2) * (3.0f * u * u);
}

Vector2 BezierSpline::pointAt(float t) const {
    if (segments_ == 0) return points_.empty() ? Vector2{} : points_.front();
    int segment = 0;
    float u = 0.0f;
    locate(t, segment, u);
    return segmentPoint(segment, u);
}

Vector2 BezierSpline::tangentAt(float t) const {
    if (segments_ == 0) return {};
    int segment = 0;
    float u = 0.0f;
    locate(t, segment, u);
    Vector2 d = segmentDerivative(segment, u);
    // A handle on its anchor has no derivative there; the chord just beyond still points on.
    if (d.sqrMagnitude() < 1e-10f) d = segmentPoint(segment, std::min(u + 1e-3f, 1.0f)) - segmentPoint(segment, u);
    return d.normalized();
}

float BezierSpline::distanceAt(float t) const {
    if (lengths_.empty()) return 0.0f;
    const float scaled = Clamp01(t) * static_cast<float>(lengths_.size() - 1);
    // Stopping at the last but one sample keeps i + 1 inside the table at t = 1, where f becomes
    // 1.
    const std::size_t i = std::min(static_cast<std::size_t>(scaled), lengths_.size() - 2);
    const float f = scaled - static_cast<float>(i);
    return lengths_[i] + (lengths_[i + 1] - lengths_[i]) * f;
}

float BezierSpline::tAtDistance(float distance) const {
    if (lengths_.empty() || length() <= 0.0f) return 0.0f;
    if (distance <= 0.0f) return 0.0f;
    if (distance >= length()) return 1.0f;
    // The returns above leave a distance strictly between 0 and the length, so the first longer
    // sample exists and has one before it. With lengths 0, 1, 3 and distance 2, lo = 1 and f =
    // 0.5, so t = 1.5 / 2 = 0.75.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    const std::size_t hi = static_cast<std::size_t>(it - lengths_.begin());
    const std::size_t lo = hi - 1;
    const float span = lengths_[hi] - lengths_[lo];
    const float f = span > 0.0f ? (distance - lengths_[lo]) / span : 0.0f;
    return (static_cast<float>(lo) + f) / static_cast<float>(lengths_.size() - 1);
}

float BezierSpline::advance(float t, float distance) const {
    // tAtDistance() clamps the sum, so overshooting either end stops there.
    return tAtDistance(distanceAt(t) + distance);
}

}  // namespace engine
