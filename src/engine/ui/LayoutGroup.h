#pragma once

#include <vector>

#include "engine/Behaviour.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"

namespace engine {

class RectTransform;

// Places the rectangles of an object's children. Children that take part are the active
// ones with a rectangle whose LayoutElement does not ask to be ignored, in child order.
// A group lays out late in every frame it is enabled (so texts set during the frame count)
// and at once on apply(). Nested groups below lay out first. Placed children are anchored
// at the group's top-left corner.
class LayoutGroup : public Behaviour {
public:
    enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                           LowerLeft, LowerCenter, LowerRight };
    struct Padding {
        float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
        bool operator==(const Padding&) const = default;
    };

    Padding padding() const { return padding_; }
    void setPadding(Padding p) { padding_ = p; }
    Alignment childAlignment() const { return alignment_; }
    void setChildAlignment(Alignment a) { alignment_ = a; }
    // The group's own size follows its content (padding included) along the axis it grows.
    bool fitToContent() const { return fit_; }
    void setFitToContent(bool on) { fit_ = on; }

    void lateUpdate() override { apply(); }
    void apply();

    std::vector<RectTransform*> layoutChildren() const;

protected:
    // Places `children` inside `inner` (the group's rectangle less padding, own space).
    // Returns the content's size, for fitToContent.
    virtual Vector2 arrange(const std::vector<RectTransform*>& children, Rect inner) = 0;
    // Which of the group's size components fitToContent sets (x, y).
    virtual bool fitsWidth() const = 0;
    virtual bool fitsHeight() const = 0;

    // Puts a child with its top-left corner at (left, top) from the inner area's top-left
    // (right and down positive) with the given size.
    void place(RectTransform& child, Rect inner, float left, float top, Vector2 size) const;
    // Where a block of `used` starts inside `available` by the alignment (0 start).
    float alignOffsetX(float used, float available) const;
    float alignOffsetY(float used, float available) const;

private:
    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    bool fit_ = false;
};

}  // namespace engine
