#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children one after another along an axis with `spacing` between them; the run as a
// whole, and each child across the axis, placed by the child alignment. With
// sizeChildrenToContent each child takes its preferred size (LayoutElement, its label's
// text, or its own); with stretchAcross each fills the group across the axis.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    bool sizeChildrenToContent() const { return toContent_; }
    void setSizeChildrenToContent(bool on) { toContent_ = on; }
    bool stretchAcross() const { return stretch_; }
    void setStretchAcross(bool on) { stretch_ = on; }

protected:
    explicit LinearLayoutGroup(bool horizontal) : horizontal_(horizontal) {}
    Vector2 arrange(const std::vector<RectTransform*>& children, Rect inner) override;
    bool fitsWidth() const override { return horizontal_; }
    bool fitsHeight() const override { return !horizontal_; }

private:
    bool horizontal_;
    float spacing_ = 0.0f;
    bool toContent_ = false;
    bool stretch_ = false;
};

}  // namespace engine
