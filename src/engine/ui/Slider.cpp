/*
 * Turns a bounded number into anchors for a fill and a handle, and pointer positions back into the
 * number. Both ways pass through a 0 to 1 fraction: dragTo() hands one to setNormalizedValue(),
 * and updateVisuals() takes one from normalizedValue(). A reversed direction flips it to 1 - n in
 * both.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::setRange(float min, float max) {
    min_ = min;
    max_ = max;
    set(value(), true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value(), true);
}

float Slider::normalizedValue() const {
    // An empty range has no fraction to compute, so it reads as 0.
    if (Mathf::approximately(min_, max_)) return 0.0f;
    return Mathf::inverseLerp(min_, max_, value());
}

void Slider::setNormalizedValue(float n) { setValue(Mathf::lerp(min_, max_, n)); }

float Slider::bounded(float v) const {
    // The bounds may come in either order: a range of 10 to 0 still clamps to 0..10.
    float lo = std::fmin(min_, max_), hi = std::fmax(min_, max_);
    v = Mathf::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::setFillRect(RectTransform* r) {
    fill_.set(r);
    updateVisuals();
}

void Slider::updateVisuals() {
    if (!isCreated()) return;
    float n = normalizedValue();
    int a = axis();
    if (RectTransform* f = fillRect()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        // At n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
        if (reversed())
            component(lo, a) = 1.0f - n;
        else
            component(hi, a) = n;
        f->setAnchors(lo, hi);
    }
    if (RectTransform* h = handleRect()) {
        Vector2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        component(lo, a) = component(hi, a) = reversed() ? 1.0f - n : n;
        h->setAnchors(lo, hi);
    }
}

void Slider::dragTo(Vector2 p) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect()) area = f->parentRect();
    if (!area) area = &RectTransform::of(gameObject());
    float len = component(area->rect().size(), axis());
    // A track without length cannot be divided by, so the value stays.
    if (len <= 0.0f) return;
    float n = gripPositionIn(*area, p) / len;
    n = Mathf::clamp01(n);
    setNormalizedValue(reversed() ? 1.0f - n : n);
}

}  // namespace engine
