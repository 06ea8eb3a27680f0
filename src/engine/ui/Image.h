#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A picture from the sprite style table, stretched over the rectangle (or framed, for a
// 9-slice style), optionally filled only in part (bars, countdown rings).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    // Horizontal fills from the left (origin 0) or right (1); vertical from the bottom (0)
    // or top (1); radial sweeps from the top, clockwise unless told otherwise.
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::string& styleId() const { return style_; }
    void setStyleId(std::string id) { style_ = std::move(id); }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return method_; }
    void setFillMethod(FillMethod m) { method_ = m; }
    int fillOrigin() const { return origin_; }
    void setFillOrigin(int o) { origin_ = o; }
    bool fillClockwise() const { return clockwise_; }
    void setFillClockwise(bool on) { clockwise_ = on; }
    float fillAmount() const { return fill_; }
    void setFillAmount(float f) { fill_ = f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f); }

private:
    std::string style_;
    Type type_ = Type::Simple;
    FillMethod method_ = FillMethod::Horizontal;
    int origin_ = 0;
    bool clockwise_ = true;
    float fill_ = 1.0f;
};

}  // namespace engine
