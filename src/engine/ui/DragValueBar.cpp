/*
 * Turns presses and drags into value changes for a bar. A press grips the handle or moves the
 * value to the finger, drags go through the subclass's dragTo, and set stores and draws the
 * bounded value before it tells the listeners.
 */
#include "engine/ui/DragValueBar.h"

#include "engine/GameObject.h"

namespace engine {

void DragValueBar::setDirection(Direction d) {
    dir_ = d;
    updateVisuals();
}

void DragValueBar::setHandleRect(RectTransform* r) {
    handle_.set(r);
    updateVisuals();
}

void DragValueBar::set(float v, bool notify) {
    v = bounded(v);
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) changed_.invoke(value_);
}

void DragValueBar::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    if (!takeGrip(e.position)) dragTo(e.position);
}

void DragValueBar::onBeginDrag(const PointerEventData& e) {
    // While this bar is pressed, onPointerDown has already settled the grip.
    if (isPressed() || !isInteractable()) return;
    takeGrip(e.pressPosition);
}

void DragValueBar::onDrag(const PointerEventData& e) {
    if (isInteractable()) dragTo(e.position);
}

bool DragValueBar::takeGrip(Vector2 referencePx) {
    grip_ = {};
    RectTransform* h = handleRect();
    if (!h || !h->containsReferencePoint(referencePx)) return false;
    grip_ = h->referenceToLocal(referencePx) - h->rect().center();
    return true;
}

float DragValueBar::gripPositionIn(const RectTransform& area, Vector2 referencePx) const {
    const int a = axis();
    // Gives where the handle's centre belongs: finger at 70, grip 5 and low edge 10 make 55.
    return component(area.referenceToLocal(referencePx), a) - component(grip_, a) - component(area.rect().min(), a);
}

}  // namespace engine
