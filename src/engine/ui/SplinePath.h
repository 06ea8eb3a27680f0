#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/base/BezierSpline.h"

namespace engine {

// A Bezier path drawn on a canvas: its control points are in canvas units (x right, y up)
// from an origin the screen using it chooses. Screens place and move pieces along it.
class SplinePath : public Behaviour {
public:
    const BezierSpline& spline() const { return spline_; }
    void setControlPoints(std::vector<Vector2> points) { spline_ = BezierSpline(std::move(points)); }

private:
    BezierSpline spline_;
};

}  // namespace engine
