/*
 * Runs the layout pass the groups share: pick the children, let nested groups lay out, have the
 * subclass arrange the children inside the padding, then fit the group's size if asked. The
 * subclass's arrange() calls back into place() and the align offsets. Nested groups go first
 * because their fitted sizes may feed this group's arrangement.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Relies on the enum listing three columns per row: MiddleRight is 5, so column 2 and row 1.
int column(LayoutGroup::Alignment a) { return static_cast<int>(a) % 3; }
int row(LayoutGroup::Alignment a) { return static_cast<int>(a) / 3; }

}  // namespace

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->isDestroying() || LayoutElement::ignores(*ch)) continue;
        if (auto* rt = ch->getComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::apply() {
    auto* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    const std::vector<RectTransform*> children = layoutChildren();
    for (RectTransform* c : children)
        if (auto* nested = c->gameObject().getComponent<LayoutGroup>(); nested && nested->enabled()) nested->apply();
    const Rect r = own->rect();
    // With y up, the rectangle's y is its lower edge, so the bottom padding shifts it.
    const Rect inner{r.x + padding_.left, r.y + padding_.bottom, r.width - padding_.left - padding_.right,
                     r.height - padding_.top - padding_.bottom};
    const Vector2 content = arrange(children, inner);
    if (!fit_) return;
    Vector2 size = own->size();
    if (fitsWidth()) size.x = content.x + padding_.left + padding_.right;
    if (fitsHeight()) size.y = content.y + padding_.top + padding_.bottom;
    // Once the size has settled, later passes stop here and arrange only once.
    if (size == own->size()) return;
    own->setSize(size);
    // The rectangle moved under its children: place them again in the new one.
    const Rect r2 = own->rect();
    arrange(children, {r2.x + padding_.left, r2.y + padding_.bottom, r2.width - padding_.left - padding_.right,
                       r2.height - padding_.top - padding_.bottom});
}

void LayoutGroup::place(RectTransform& child, Rect inner, float left, float top, Vector2 size) const {
    const Rect parent = gameObject().getComponent<RectTransform>()->rect();
    // The order matters: setSize() derives sizeDelta from the anchors, so they go first. Values
    // already right are skipped because setAnchors() and setSize() each walk everything below the
    // child.
    if (child.anchorMin() != Vector2{0.0f, 1.0f} || child.anchorMax() != Vector2{0.0f, 1.0f})
        child.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    if (child.size() != size) child.setSize(size);
    const Vector2 pivot = child.pivot();
    // From the parent's top-left corner (the anchor point) to the child's pivot, y up.
    const float x = (inner.x - parent.x) + left + size.x * pivot.x;
    // With top padding 8, top 10 and a child 40 high with pivot 0.5, y is -8 - 10 - 20 = -38.
    const float y = -((parent.y + parent.height) - (inner.y + inner.height)) - top - size.y * (1.0f - pivot.y);
    if (child.anchoredPosition() != Vector2{x, y}) child.setAnchoredPosition({x, y});
}

float LayoutGroup::alignOffsetX(float used, float available) const {
    // With 100 to spare the three columns start at 0, 50 and 100. Content that is too wide gives a
    // negative offset, so when centred it overflows both sides equally.
    return (available - used) * 0.5f * static_cast<float>(column(alignment_));
}

float LayoutGroup::alignOffsetY(float used, float available) const {
    return (available - used) * 0.5f * static_cast<float>(row(alignment_));
}

}  // namespace engine
