#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Event.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/ui/ObjectRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine {


// A view that scrolls its content by dragging. The content must be a direct child of the
// viewport (the scroll view's own rectangle unless set), unrotated. After a drag the
// content coasts (inertia) and, beyond its ends, springs back (elastic) or stops at them
// (clamped). Normalised positions run 0..1: horizontal 0 = left end shown, vertical
// 0 = bottom end shown. Motion runs on unscaled time, so it also works while the game is
// paused. Disabling the component stops scrolling.
class ScrollRect : public Behaviour, public PointerHandler {
public:
    enum class Movement { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return content_.get(gameObject()); }
    void setContent(RectTransform* r) { content_.set(r); }
    void setContentPath(std::string p) { content_.setPath(std::move(p)); }
    RectTransform& viewport() const;
    void setViewport(RectTransform* r) { viewport_.set(r); }
    void setViewportPath(std::string p) { viewport_.setPath(std::move(p)); }
    void setHorizontalScrollbar(Scrollbar* s) { hBar_.set(s); }
    void setHorizontalScrollbarPath(std::string p) { hBar_.setPath(std::move(p)); }
    void setVerticalScrollbar(Scrollbar* s) { vBar_.set(s); }
    void setVerticalScrollbarPath(std::string p) { vBar_.setPath(std::move(p)); }

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    Movement movementType() const { return movement_; }
    void setMovementType(Movement m) { movement_ = m; }
    float elasticity() const { return elasticity_; }
    void setElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return deceleration_; }
    void setDecelerationRate(float r) { deceleration_ = r; }

    Vector2 velocity() const { return velocity_; }
    void setVelocity(Vector2 v) { velocity_ = v; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    float horizontalNormalizedPosition() const { return normalized(0); }
    float verticalNormalizedPosition() const { return normalized(1); }
    void setHorizontalNormalizedPosition(float v) { setNormalized(0, v); }
    void setVerticalNormalizedPosition(float v) { setNormalized(1, v); }
    // Heard whenever the content moves, with (horizontal, vertical) normalised position.
    UiEvent<Vector2>& onValueChanged() { return changed_; }

    // Content and view bounds in the viewport's space.
    Rect contentBounds() const;
    Rect viewBounds() const;
    // Moves the content (its anchored position) and tells the listeners.
    void setContentPosition(Vector2 anchored);

    unsigned pointerEvents() const override { return Drag; }
    void onInitializeDrag(const PointerEventData& e) override;
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    void onEndDrag(const PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;

private:
    float normalized(int axis) const;
    void setNormalized(int axis, float v);
    Vector2 offsetFor(Vector2 delta) const;
    Vector2 viewportPoint(Vector2 referencePx) const;
    void syncScrollbars();
    void bindScrollbar(int axis);

    ObjectRef<RectTransform> content_;
    ObjectRef<RectTransform> viewport_;
    ObjectRef<Scrollbar> hBar_;
    ObjectRef<Scrollbar> vBar_;
    WeakRef<Scrollbar> boundBar_[2];
    EventToken barToken_[2] = {0, 0};
    bool horizontal_ = false;
    bool vertical_ = true;
    Movement movement_ = Movement::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    Vector2 velocity_{};
    bool dragging_ = false;
    bool syncingBars_ = false;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 prevPosition_{};
    UiEvent<Vector2> changed_;
};

}  // namespace engine
