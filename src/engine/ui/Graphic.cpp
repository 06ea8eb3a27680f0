/*
 * Works out on each query, with nothing cached, how a graphic shows: its colour, whether it is
 * drawn and where it is cut off. Visibility rests on the alpha of the display colour, so a tint or
 * canvas group that fades the colour to nothing hides the graphic too. The clip is found
 * separately, by a walk up the parents.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Called for its effect: of() adds the rectangle when it is missing.
void Graphic::onCreate() { RectTransform::of(gameObject()); }

RectTransform& Graphic::rectTransform() { return RectTransform::of(gameObject()); }

const RectTransform* Graphic::rectTransformIfAny() const { return gameObject().getComponent<RectTransform>(); }

float Graphic::effectiveAlpha() const { return displayColor().a; }

Color Graphic::displayColor() const {
    Color c = color_;
    if (auto* sel = gameObject().getComponent<Selectable>()) {
        Color t = sel->stateTint();
        c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
    }
    // The alphas multiply: own 0.8, tint 0.5 and group 0.5 give 0.2.
    c.a *= CanvasGroup::stateFor(gameObject()).alpha;
    return c;
}

bool Graphic::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    if (!Canvas::nearestEnabled(gameObject())) return false;
    return effectiveAlpha() > 0.0f;
}

std::optional<Rect> Graphic::clipRect() const {
    std::optional<Rect> clip;
    // The walk starts at the parent, so a mask on the graphic's own object does not clip it.
    for (const GameObject* g = gameObject().parent(); g; g = g->parent()) {
        if (!g->getComponent<RectMask>()) continue;
        auto* rt = g->getComponent<RectTransform>();
        if (!rt) continue;
        Rect r = rt->referenceRect();
        if (!clip) {
            clip = r;
            continue;
        }
        float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
        float x1 = std::min(clip->x + clip->width, r.x + r.width);
        float y1 = std::min(clip->y + clip->height, r.y + r.height);
        // Masks that do not overlap give a rectangle of zero size, not a negative one. That
        // differs from an empty optional, which means no mask applies.
        clip = Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    }
    return clip;
}

}  // namespace engine
