#pragma once

#include <string>

#include "engine/base/Vector2.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// What sliders and scrollbars share: a value moved by dragging a handle along one axis.
// Pressing on the handle keeps the grip where the finger took it; pressing beside it moves
// the value there at once. Each kind says how a value is bounded, how it is drawn and how
// a finger position becomes a value.
class DragValueBar : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return value_; }
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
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

protected:
    // Sets the value after bounding it; listeners hear of it only when it changed.
    void set(float v, bool notify);
    // The value as this kind allows it (range, steps).
    virtual float bounded(float v) const = 0;
    virtual void updateVisuals() = 0;
    virtual void dragTo(Vector2 referencePx) = 0;

    int axis() const { return (dir_ == Direction::LeftToRight || dir_ == Direction::RightToLeft) ? 0 : 1; }
    bool reversed() const { return dir_ == Direction::RightToLeft || dir_ == Direction::TopToBottom; }
    // Where the grip point under referencePx stands along the axis, from the area's low edge.
    float gripPositionIn(const RectTransform& area, Vector2 referencePx) const;

    static float& component(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
    static float component(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

private:
    // Holds the handle by the point under referencePx (its offset from the handle's centre);
    // false, with no offset, when the point is beside the handle.
    bool takeGrip(Vector2 referencePx);

    float value_ = 0.0f;
    Direction dir_ = Direction::LeftToRight;
    Vector2 grip_{};
    UiEvent<float> changed_;
    ObjectRef<RectTransform> handle_;
};

}  // namespace engine
