#pragma once

#include <string>

#include "engine/ui/DragValueBar.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"

namespace engine {


// A value between a minimum and a maximum, set by dragging along the slider. Pressing on
// the handle keeps the grip where the finger took it; pressing beside it jumps there.
// The fill rectangle grows with the value and the handle rides at its end, both by their
// anchors inside their parents (the fill and handle areas).
class Slider : public DragValueBar {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);

    float normalizedValue() const;
    void setNormalizedValue(float n);

    void setFillRect(RectTransform* r);
    void setFillRectPath(std::string path) { fill_.setPath(std::move(path)); }
    RectTransform* fillRect() const { return fill_.get(gameObject()); }

private:
    float bounded(float v) const override;
    void updateVisuals() override;
    void dragTo(Vector2 referencePx) override;

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    ObjectRef<RectTransform> fill_;
};

}  // namespace engine
