#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

void Slider::setDirection(Direction d) {
    dir_ = d;
    updateVisuals();
}

float Slider::normalizedValue() const {
    if (Mathf::approximately(min_, max_)) return 0.0f;
    return Mathf::inverseLerp(min_, max_, value_);
}

void Slider::setNormalizedValue(float n) { setValue(Mathf::lerp(min_, max_, n)); }

void Slider::set(float v, bool notify) {
    float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
    v = Mathf::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    if (v == value_) {
        updateVisuals();
        return;
    }
    value_ = v;
    updateVisuals();
    if (notify) changed_.invoke(value_);
}

void Slider::setFillRect(RectTransform* r) {
    fill_.set(r);
    updateVisuals();
}

void Slider::setHandleRect(RectTransform* r) {
    handle_.set(r);
    updateVisuals();
}

void Slider::updateVisuals() {
    if (!isCreated()) return;
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fillRect()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        if (reversed())
            at(lo, a) = 1.0f - n;
        else
            at(hi, a) = n;
        f->setAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        at(lo, a) = at(hi, a) = reversed() ? 1.0f - n : n;
        h->setAnchors(lo, hi);
    }
}

void Slider::onPointerDown(const PointerEventData& e) {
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

void Slider::onBeginDrag(const PointerEventData& e) {
    if (isPressed() || !isInteractable()) return;
    grip_ = {};
    RectTransform* h = handleRect();
    if (h && h->containsReferencePoint(e.pressPosition))
        grip_ = h->referenceToLocal(e.pressPosition) - h->rect().center();
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable()) dragTo(e.position);
}

void Slider::dragTo(Vector2 p) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect()) area = f->parentRect();
    if (!area) area = &RectTransform::of(gameObject());
    int a = axis();
    Rect r = area->rect();
    float len = get(r.size(), a);
    if (len <= 0.0f) return;
    float n = (get(area->referenceToLocal(p), a) - get(grip_, a) - get(r.min(), a)) / len;
    n = Mathf::clamp01(n);
    setNormalizedValue(reversed() ? 1.0f - n : n);
}

}  // namespace engine
