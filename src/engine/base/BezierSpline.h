#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Vector2.h"

namespace engine {

// A path of cubic Bezier segments joined end to end, given as its control points: anchor,
// handle, handle, anchor, handle, handle, anchor, ... (3 n + 1 points for n segments).
// Positions on it are a normalised parameter t from 0 (first anchor) to 1 (last anchor);
// segment k covers t from k / n to (k + 1) / n. A Bezier's parameter does not move at a
// steady speed, so the spline keeps a table of arc lengths: moving "by a distance" walks
// the same length along the curve wherever it is tight or loose.
class BezierSpline {
public:
    static constexpr int kSamplesPerSegment = 64;

    BezierSpline() = default;
    // Extra points that do not complete a segment are ignored; fewer than four points make
    // an empty spline (every position is the first point, or the origin).
    explicit BezierSpline(std::vector<Vector2> controlPoints);

    const std::vector<Vector2>& controlPoints() const { return points_; }
    int segmentCount() const { return segments_; }
    bool empty() const { return segments_ == 0; }

    Vector2 pointAt(float t) const;
    // The direction of travel at t (unit length; zero where the curve stands still).
    Vector2 tangentAt(float t) const;

    // The curve's whole length, and the length from its start to t.
    float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
    float distanceAt(float t) const;
    // The t that lies `distance` along the curve from its start (clamped to the curve).
    float tAtDistance(float distance) const;
    // From t, `distance` further along the curve (backwards when negative), clamped to [0, 1].
    float advance(float t, float distance) const;

private:
    Vector2 segmentPoint(int segment, float u) const;
    Vector2 segmentDerivative(int segment, float u) const;
    // Segment index and local parameter of a normalised t.
    void locate(float t, int& segment, float& u) const;

    std::vector<Vector2> points_;
    int segments_ = 0;
    // Cumulative lengths at the samples t = i / (segments * kSamplesPerSegment).
    std::vector<float> lengths_;
};

}  // namespace engine
