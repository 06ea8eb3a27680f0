#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Scrollbar::setSize(float s) {
    size_ = Mathf::clamp01(s);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    set(value_, true);
}

void Scrollbar::setDirection(Direction d) {
    dir_ = d;
    updateVisuals();
}

void Scrollbar::setHandleRect(RectTransform* r) {
    handle_.set(r);
    updateVisuals();
}

void Scrollbar::set(float v, bool notify) {
    v = Mathf::clamp01(v);
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) changed_.invoke(value_);
}

void Scrollbar::updateVisuals() {
    if (!isCreated()) return;
    RectTransform* h = handleRect();
    if (!h) return;
    int a = axis();
    float start = value_ * (1.0f - size_);
    if (reversed()) start = 1.0f - start - size_;
    Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    at(lo, a) = start;
    at(hi, a) = start + size_;
    h->setAnchors(lo, hi);
}

void Scrollbar::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    grip_ = {};
    RectTransform* h = handleRect();
    if (h && h->containsReferencePoint(e.position)) {
        grip_ = h->referenceToLocal(e.position) - h->rect().center();
        return;
    }
    dragTo(e.position);
}

void Scrollbar::onBeginDrag(const PointerEventData& e) {
    if (isPressed() || !isInteractable()) return;
    grip_ = {};
    RectTransform* h = handleRect();
    if (h && h->containsReferencePoint(e.pressPosition))
        grip_ = h->referenceToLocal(e.pressPosition) - h->rect().center();
}

void Scrollbar::onDrag(const PointerEventData& e) {
    if (isInteractable()) dragTo(e.position);
}

void Scrollbar::dragTo(Vector2 p) {
    RectTransform* h = handleRect();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) area = &RectTransform::of(gameObject());
    int a = axis();
    Rect r = area->rect();
    float len = get(r.size(), a);
    float handleLen = len * size_;
    float travel = len - handleLen;
    if (travel <= 0.0f) return;
    float centre = get(area->referenceToLocal(p), a) - get(grip_, a) - get(r.min(), a);
    float v = Mathf::clamp01((centre - handleLen * 0.5f) / travel);
    setValue(reversed() ? 1.0f - v : v);
}

}  // namespace engine
