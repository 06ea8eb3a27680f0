#pragma once

#include "engine/base/Vector2.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {


// A value between a minimum and a maximum, set by dragging along the slider. Pressing on
// the handle keeps the grip where the finger took it; pressing beside it jumps there.
// The fill rectangle grows with the value and the handle rides at its end, both by their
// anchors inside their parents (the fill and handle areas).
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    Direction direction() const { return dir_; }
    void setDirection(Direction d);

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float normalizedValue() const;
    void setNormalizedValue(float n);
    UiEvent<float>& onValueChanged() { return changed_; }

    void setFillRect(RectTransform* r);
    void setFillRectPath(std::string path) { fill_.setPath(std::move(path)); }
    void setHandleRect(RectTransform* r);
    void setHandleRectPath(std::string path) { handle_.setPath(std::move(path)); }
    RectTransform* fillRect() const { return fill_.get(gameObject()); }
    RectTransform* handleRect() const { return handle_.get(gameObject()); }

    unsigned pointerEvents() const override { return Down | Up | Drag; }
    bool dragStartsAtOnce() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    // A drag that another object's press started (a catcher laid over the bar) takes its
    // grip from where that press was.
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEnable() override { updateVisuals(); }

private:
    void set(float v, bool notify);
    void updateVisuals();
    void dragTo(Vector2 referencePx);
    int axis() const { return (dir_ == Direction::LeftToRight || dir_ == Direction::RightToLeft) ? 0 : 1; }
    bool reversed() const { return dir_ == Direction::RightToLeft || dir_ == Direction::TopToBottom; }

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    Direction dir_ = Direction::LeftToRight;
    float value_ = 0.0f;
    Vector2 grip_{};
    UiEvent<float> changed_;
    ObjectRef<RectTransform> fill_;
    ObjectRef<RectTransform> handle_;
};

}  // namespace engine
