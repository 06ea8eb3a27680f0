/*
 * Derives a rectangle from its anchors, pivot and size delta, and converts between the transform's
 * local position and the anchored position. Sizes are not cached: each query asks the parent's
 * rectangle, and so on up the chain. Since only the local position is stored, a change of anchors,
 * pivot or size goes through relayout(), which reads the anchored positions before the change and
 * writes them back after it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

Vector2 mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// An anchored position noted before a change, to be restored after it.
struct Kept {
    RectTransform* rect;
    Vector2 anchored;
};

// Objects without a rectangle are not recorded, but the walk goes on through them to the
// rectangles below.
void keepBelow(const GameObject& go, std::vector<Kept>& out) {
    for (auto& ch : go.children()) {
        if (auto* rt = ch->getComponent<RectTransform>()) out.push_back({rt, rt->anchoredPosition()});
        keepBelow(*ch, out);
    }
}

}  // namespace

RectTransform& RectTransform::of(GameObject& go) {
    if (auto* rt = go.getComponent<RectTransform>()) return *rt;
    RectTransform& rt = go.addComponent<RectTransform>();
    Vector3 lp = go.transform().localPosition();
    // Writing zero does move the object: under a 200 by 100 parent with pivot (0, 0), the default
    // centre anchors put it at (100, 50).
    if (lp.x == 0.0f && lp.y == 0.0f) rt.setAnchoredPosition({});  // an object already placed stays
    return rt;
}

RectTransform* RectTransform::parentRect() const {
    GameObject* p = gameObject().parent();
    return p ? p->getComponent<RectTransform>() : nullptr;
}

// Without a parent rectangle a default Rect stands in for it.
Rect RectTransform::parentLocalRect() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Vector2 RectTransform::size() const {
    Vector2 ps = parentLocalRect().size();
    // A parent 400 wide, anchors from 0.25 to 0.75 and a delta of -20 give 200 - 20 = 180. Where
    // the anchors coincide, the delta is the size.
    return mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Rect pr = parentLocalRect();
    // The reference point lies between the two anchors at the pivot's fraction: anchors 0.2 and
    // 0.6 with pivot 0.5 give 0.4 of the parent's size, measured from its lower-left corner.
    Vector2 ref = pr.min() + mul(pr.size(), lerp(anchorMin_, anchorMax_, pivot_));
    Vector3 lp = transform().localPosition();
    return Vector2{lp.x, lp.y} - ref;
}

void RectTransform::writeAnchored(Vector2 p) {
    Rect pr = parentLocalRect();
    Vector2 ref = pr.min() + mul(pr.size(), lerp(anchorMin_, anchorMax_, pivot_));
    Vector3 lp = transform().localPosition();
    // Only x and y are laid out; z is kept.
    transform().setLocalPosition({ref.x + p.x, ref.y + p.y, lp.z});
}

void RectTransform::setAnchoredPosition(Vector2 p) { writeAnchored(p); }

void RectTransform::relayout(const std::function<void()>& change) {
    // Must be read before change() runs, because the result depends on the very fields it alters.
    Vector2 own = anchoredPosition();
    std::vector<Kept> kept;
    keepBelow(gameObject(), kept);
    change();
    writeAnchored(own);
    for (auto& k : kept) k.rect->writeAnchored(k.anchored);  // parents come before children
}

void RectTransform::setAnchorMin(Vector2 v) {
    relayout([&] { anchorMin_ = v; });
}

void RectTransform::setAnchorMax(Vector2 v) {
    relayout([&] { anchorMax_ = v; });
}

void RectTransform::setAnchors(Vector2 min, Vector2 max) {
    relayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::setPivot(Vector2 v) {
    relayout([&] { pivot_ = v; });
}

void RectTransform::setSizeDelta(Vector2 v) {
    relayout([&] { sizeDelta_ = v; });
}

void RectTransform::setSize(Vector2 s) {
    Vector2 ps = parentLocalRect().size();
    // Solves size() for the delta: under a 400 wide parent with anchors 0 and 1, a width of 300
    // needs -100.
    setSizeDelta(s - mul(ps, anchorMax_ - anchorMin_));
}

// With anchored position 10, delta 100 and pivot 0.5 the offsets are -40 and 60; their difference
// is the delta.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - mul(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + mul(sizeDelta_, Vector2{1.0f, 1.0f} - pivot_);
}

void RectTransform::setOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one: going from -40 to -20 with delta
    // 100, pivot 0.5 and anchored position 10 gives delta 80 and position 20, so offsetMax() stays
    // 60.
    Vector2 shift = v - offsetMin();
    Vector2 anchored = anchoredPosition() + mul(shift, Vector2{1.0f, 1.0f} - pivot_);
    relayout([&] { sizeDelta_ = sizeDelta_ - shift; });
    // relayout() restores the old anchored position, so the pivot's move has to be written after
    // it.
    writeAnchored(anchored);
}

void RectTransform::setOffsetMax(Vector2 v) {
    Vector2 shift = v - offsetMax();
    // Mirrors setOffsetMin(): the lower-left corner stays, so the pivot moves by its own fraction
    // of the shift.
    Vector2 anchored = anchoredPosition() + mul(shift, pivot_);
    relayout([&] { sizeDelta_ = sizeDelta_ + shift; });
    writeAnchored(anchored);
}

std::array<Vector3, 4> RectTransform::worldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    return {t.transformPoint({r.x, r.y, 0.0f}), t.transformPoint({r.x, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y + r.height, 0.0f}),
            t.transformPoint({r.x + r.width, r.y, 0.0f})};
}

Rect RectTransform::worldRect() const {
    auto c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // Takes in all four corners, since under rotation any of them can be the outermost.
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RectTransform::referenceRect() const {
    Rect r = rect();
    Vector2 c[4] = {localToReference(r.min()), localToReference({r.x, r.y + r.height}),
                    localToReference(r.max()), localToReference({r.x + r.width, r.y})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::referenceToLocal(Vector2 p) const { return UiSpace::referenceToLocal(gameObject(), p); }

Vector2 RectTransform::localToReference(Vector2 p) const { return UiSpace::localToReference(gameObject(), p); }

bool RectTransform::containsReferencePoint(Vector2 p) const {
    // Tested in the object's own space, not against referenceRect(), which is only a bounding box.
    // Edges count as inside, so rectangles that touch both contain a point on their shared edge.
    Vector2 local = referenceToLocal(p);
    Rect r = rect();
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine
