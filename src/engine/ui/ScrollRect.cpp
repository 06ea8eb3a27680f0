/*
 * Moves a content rectangle inside a viewport, by drag, by scrollbar or by its own velocity.
 * Drags, scrollbar changes and the per-frame motion all end in setContentPosition, which filters
 * out locked axes, updates the scrollbars and tells the listeners. Drag handlers place the content
 * directly, while lateUpdate measures the drag's speed and, after release, uses it for coasting or
 * springs the content back. Bounds are compared in the viewport's space, and offsetFor supplies
 * the correction at the ends.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

float& at(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Critically damped spring toward `target` (the elastic pull-back).
float springTo(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without calling it; the result stays between 0 and 1 for positive x,
    // however long the frame.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step went past the target, from whichever side it came; it then ends on the
    // target instead of swinging back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = 0.0f;
    }
    return out;
}

// How far a drag past the end actually moves the content: less and less the farther.
float rubber(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    float sign = overStretch < 0.0f ? -1.0f : 1.0f;
    // The result approaches viewSize but never exceeds it. In a view of 400, a stretch of 100
    // gives (1 - 1 / 1.1375) * 400, about 48.
    return (1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

RectTransform& ScrollRect::viewport() const {
    if (RectTransform* v = viewport_.get(gameObject())) return *v;
    return RectTransform::of(gameObject());
}

Rect ScrollRect::viewBounds() const { return viewport().rect(); }

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content();
    if (!c) return {};
    Rect r = c->rect();
    Vector3 p = c->transform().localPosition();
    Vector3 s = c->transform().localScale();
    float x0 = p.x + r.x * s.x, x1 = p.x + (r.x + r.width) * s.x;
    float y0 = p.y + r.y * s.y, y1 = p.y + (r.y + r.height) * s.y;
    return {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

float ScrollRect::normalized(int axis) const {
    Rect cb = contentBounds(), vb = viewBounds();
    float hidden = get(cb.size(), axis) - get(vb.size(), axis);
    if (hidden <= 0.0f) {
        return get(vb.min(), axis) > get(cb.min(), axis) ? 1.0f : 0.0f;
    }
    // Content from -600 to 400 and a view from 0 to 400 leave 600 hidden, so this gives 600 / 600
    // = 1, the top end on the vertical axis.
    return (get(vb.min(), axis) - get(cb.min(), axis)) / hidden;
}

void ScrollRect::setNormalized(int axis, float v) {
    RectTransform* c = content();
    if (!c) return;
    Rect cb = contentBounds(), vb = viewBounds();
    float hidden = get(cb.size(), axis) - get(vb.size(), axis);
    float targetMin = get(vb.min(), axis) - v * hidden;
    float shift = targetMin - get(cb.min(), axis);
    if (std::fabs(shift) <= 0.0001f) return;
    Vector2 pos = c->anchoredPosition();
    at(pos, axis) += shift;
    setContentPosition(pos);
    // Otherwise coasting would carry the content on from the position just set.
    at(velocity_, axis) = 0.0f;
}

void ScrollRect::setContentPosition(Vector2 anchored) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal_) anchored.x = c->anchoredPosition().x;
    if (!vertical_) anchored.y = c->anchoredPosition().y;
    // An unchanged position raises no event, so a listener that sets the same position again
    // cannot cause an endless round of calls.
    if (anchored == c->anchoredPosition()) return;
    c->setAnchoredPosition(anchored);
    syncScrollbars();
    changed_.invoke({normalized(0), normalized(1)});
}

Vector2 ScrollRect::offsetFor(Vector2 delta) const {
    Vector2 off{};
    if (movement_ == Movement::Unrestricted) return off;
    // Tests the bounds as they would be after a move by delta. The result is what must be added to
    // that move to bring the overrun edge back to the view's edge; an axis that is switched off
    // gets no correction.
    Rect cb = contentBounds(), vb = viewBounds();
    Vector2 mn = cb.min() + delta, mx = cb.max() + delta;
    if (horizontal_) {
        if (mn.x > vb.x)
            off.x = vb.x - mn.x;
        else if (mx.x < vb.x + vb.width)
            off.x = vb.x + vb.width - mx.x;
    }
    if (vertical_) {  // a short content sticks to the top
        if (mx.y < vb.y + vb.height)
            off.y = vb.y + vb.height - mx.y;
        else if (mn.y > vb.y)
            off.y = vb.y - mn.y;
    }
    return off;
}

Vector2 ScrollRect::viewportPoint(Vector2 p) const { return viewport().referenceToLocal(p); }

void ScrollRect::onInitializeDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::onBeginDrag(const PointerEventData& e) {
    RectTransform* c = content();
    if (!c) return;
    dragging_ = true;
    pointerStart_ = viewportPoint(e.position);
    contentStart_ = c->anchoredPosition();
}

void ScrollRect::onDrag(const PointerEventData& e) {
    RectTransform* c = content();
    if (!dragging_ || !c) return;
    // Worked out from the start of the drag, not from the last event, so the rubber resistance
    // does not build up on itself. Adding off puts the content exactly at its end, and subtracting
    // rubber lets part of the overrun back: 100 past the end in a view of 400 shows as about 48.
    Vector2 pos = contentStart_ + (viewportPoint(e.position) - pointerStart_);
    Vector2 off = offsetFor(pos - c->anchoredPosition());
    pos += off;
    if (movement_ == Movement::Elastic) {
        Rect vb = viewBounds();
        if (off.x != 0.0f) pos.x -= rubber(off.x, vb.width);
        if (off.y != 0.0f) pos.y -= rubber(off.y, vb.height);
    }
    setContentPosition(pos);
}

void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::onDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::lateUpdate() {
    RectTransform* c = content();
    if (!c) return;
    bindScrollbar(0);
    bindScrollbar(1);
    float dt = Engine::current() ? Engine::get().clock().unscaledDeltaTime : 0.0f;
    Vector2 off = offsetFor({});
    if (!dragging_ && dt > 0.0f && (off != Vector2{} || velocity_ != Vector2{})) {
        Vector2 pos = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = at(velocity_, a);
            // Tested before inertia, so the content springs back even with inertia off.
            if (movement_ == Movement::Elastic && get(off, a) != 0.0f) {
                at(pos, a) = springTo(get(pos, a), get(pos, a) + get(off, a), v, elasticity_, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia_) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, 1000 px/s falls to 135.
                v *= std::pow(deceleration_, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                at(pos, a) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movement_ == Movement::Clamped) pos += offsetFor(pos - c->anchoredPosition());
        setContentPosition(pos);
    }
    if (dragging_ && inertia_ && dt > 0.0f) {
        // Blends in the newest speed by dt * 10, about a sixth at 60 frames per second, so one
        // uneven frame does not decide the speed at release.
        Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::lerp(velocity_, now, dt * 10.0f);
    }
    // Stored on frames without a drag too, so the first speed measured in a drag does not include
    // earlier movement.
    prevPosition_ = c->anchoredPosition();
    syncScrollbars();
}

void ScrollRect::syncScrollbars() {
    // While this is set, the scrollbar listener ignores changes, so updating a bar does not scroll
    // the content in return.
    syncingBars_ = true;
    Rect cb = contentBounds(), vb = viewBounds();
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = a == 0 ? hBar_.get(gameObject()) : vBar_.get(gameObject());
        if (!bar) continue;
        float cs = get(cb.size(), a);
        bar->setSize(cs > 0.0f ? Mathf::clamp01(get(vb.size(), a) / cs) : 1.0f);
        bar->setValueWithoutNotify(normalized(a));
    }
    syncingBars_ = false;
}

void ScrollRect::bindScrollbar(int axis) {
    Scrollbar* bar = axis == 0 ? hBar_.get(gameObject()) : vBar_.get(gameObject());
    // Checked each lateUpdate, so a replaced scrollbar is noticed: the old one loses its listener
    // before the new one gets its own.
    if (bar == boundBar_[axis].get()) return;
    if (Scrollbar* old = boundBar_[axis].get(); old && barToken_[axis])
        old->onValueChanged().removeListener(barToken_[axis]);
    boundBar_[axis] = WeakRef<Scrollbar>(bar);
    barToken_[axis] = 0;
    if (!bar) return;
    WeakRef<ScrollRect> self(this);
    barToken_[axis] = bar->onValueChanged().addListener([self, axis](float v) {
        ScrollRect* s = self.get();
        if (s && !s->syncingBars_) s->setNormalized(axis, v);
    });
}

}  // namespace engine
