/*
 * One routine serves rows and columns by swapping the axes on horizontal_. It takes two passes,
 * since alignment needs the total length before the first child can be placed: the first measures
 * and adds up, the second places with the stored sizes.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 LinearLayoutGroup::arrange(const std::vector<RectTransform*>& children, Rect inner) {
    std::vector<Vector2> sizes;
    sizes.reserve(children.size());
    float along = 0.0f, across = 0.0f;
    for (RectTransform* c : children) {
        Vector2 s = toContent_ ? LayoutElement::preferredSizeOf(c->gameObject()) : c->size();
        // The left side picks the member across the axis to write to; stretching replaces even a
        // preferred size there.
        if (stretch_) (horizontal_ ? s.y : s.x) = horizontal_ ? inner.height : inner.width;
        sizes.push_back(s);
        along += horizontal_ ? s.x : s.y;
        across = std::max(across, horizontal_ ? s.y : s.x);
    }
    // Gaps lie only between children: three with spacing 10 add 20. The check keeps the unsigned
    // size() - 1 from wrapping when there are none.
    if (!children.empty()) along += spacing_ * static_cast<float>(children.size() - 1);

    float cursor = horizontal_ ? alignOffsetX(along, inner.width) : alignOffsetY(along, inner.height);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Vector2 s = sizes[i];
        if (horizontal_) {
            place(*children[i], inner, cursor, alignOffsetY(s.y, inner.height), s);
            cursor += s.x + spacing_;
        } else {
            place(*children[i], inner, alignOffsetX(s.x, inner.width), cursor, s);
            cursor += s.y + spacing_;
        }
    }
    // Turned back into x and y; the part along the axis is the one apply() uses for fitting.
    return horizontal_ ? Vector2{along, across} : Vector2{across, along};
}

}  // namespace engine
