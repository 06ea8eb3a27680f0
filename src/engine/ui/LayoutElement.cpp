/*
 * Settles a child's size in layers, each overriding the one before: its rectangle, then an enabled
 * label's text, then an enabled LayoutElement.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

Vector2 LayoutElement::preferredSizeOf(const GameObject& go) {
    Vector2 size;
    if (const auto* rt = go.getComponent<RectTransform>()) size = rt->size();
    if (const auto* text = go.getComponent<Text>(); text && text->enabled()) {
        const TextSize t = TextMeasure::preferredSize(*text);
        size = {t.width, t.height};
    }
    if (const auto* e = go.getComponent<LayoutElement>(); e && e->enabled()) {
        // Each axis is overridden by itself: a width of 200 with height -1 keeps the height found
        // above. Zero counts as a given size.
        if (e->width_ >= 0.0f) size.x = e->width_;
        if (e->height_ >= 0.0f) size.y = e->height_;
    }
    return size;
}

bool LayoutElement::ignores(const GameObject& go) {
    const auto* e = go.getComponent<LayoutElement>();
    return e && e->enabled() && e->ignore_;
}

}  // namespace engine
