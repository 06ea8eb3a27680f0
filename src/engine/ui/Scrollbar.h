#pragma once

#include "engine/base/Vector2.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {


// A handle of `size` (fraction of the track) whose position is the value 0..1. Dragging
// the handle keeps the grip; pressing the track beside it puts the handle's centre under
// the finger at once. With `numberOfSteps` > 1 the value snaps to that many steps.
class Scrollbar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    float size() const { return size_; }
    void setSize(float s);
    int numberOfSteps() const { return steps_; }
    void setNumberOfSteps(int n);
    Direction direction() const { return dir_; }
    void setDirection(Direction d);
    UiEvent<float>& onValueChanged() { return changed_; }

    void setHandleRect(RectTransform* r);
    void setHandleRectPath(std::string path) { handle_.setPath(std::move(path)); }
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

    float value_ = 0.0f;
    float size_ = 0.2f;
    int steps_ = 0;
    Direction dir_ = Direction::LeftToRight;
    Vector2 grip_{};
    UiEvent<float> changed_;
    ObjectRef<RectTransform> handle_;
};

}  // namespace engine
