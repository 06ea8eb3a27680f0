/*
 * Turns a value and a handle size into handle anchors along the track, and a pointer position back
 * into a value.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scrollbar::setSize(float s) {
    size_ = Mathf::clamp01(s);
    updateVisuals();
}

void Scrollbar::setNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    set(value(), true);
}

float Scrollbar::bounded(float v) const {
    v = Mathf::clamp01(v);
    // Rounds to evenly spaced stops that include both ends: with 5 steps, 0.6 becomes round(2.4) /
    // 4 = 0.5.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::updateVisuals() {
    if (!isCreated()) return;
    RectTransform* h = handleRect();
    if (!h) return;
    int a = axis();
    // The handle starts within the free part of the track: value 0.5 and size 0.2 span 0.4 to 0.6.
    float start = value() * (1.0f - size_);
    if (reversed()) start = 1.0f - start - size_;
    Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    component(lo, a) = start;
    component(hi, a) = start + size_;
    h->setAnchors(lo, hi);
}

void Scrollbar::dragTo(Vector2 p) {
    RectTransform* h = handleRect();
    RectTransform* area = h ? h->parentRect() : nullptr;
    if (!area) area = &RectTransform::of(gameObject());
    float len = component(area->rect().size(), axis());
    float handleLen = len * size_;
    float travel = len - handleLen;
    if (travel <= 0.0f) return;
    float centre = gripPositionIn(*area, p);
    // On a track of 200 with size 0.2, the handle is 40 and the travel 160, so a centre at 100
    // gives 80 / 160 = 0.5.
    float v = Mathf::clamp01((centre - handleLen * 0.5f) / travel);
    setValue(reversed() ? 1.0f - v : v);
}

}  // namespace engine
