/*
 * Converts points by walking the parent chain between an object and its root canvas, applying one
 * local transform per level. Outward conversion goes from the object up, and inward conversion
 * undoes the same steps from the top down. Reference pixels are canvas space shifted by the canvas
 * rectangle's lower-left corner.
 */
#include "engine/ui/UiSpace.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Scale, then rotate, then translate. With scale 2, no rotation and position (10, 20), the point
// (3, 4) becomes (6, 8) and then (16, 28).
Vector2 toParent(const Transform& t, Vector2 p) {
    Vector3 s = t.localScale();
    Vector2 r = Vector2::rotate({p.x * s.x, p.y * s.y}, t.localRotation());
    Vector3 lp = t.localPosition();
    return {r.x + lp.x, r.y + lp.y};
}

// Undoes toParent() in reverse order, taking (16, 28) back to (3, 4) in the same example. An axis
// scaled to zero has no inverse and gives 0 instead of a division by zero.
Vector2 fromParent(const Transform& t, Vector2 p) {
    Vector3 lp = t.localPosition();
    Vector2 r = Vector2::rotate({p.x - lp.x, p.y - lp.y}, -t.localRotation());
    Vector3 s = t.localScale();
    return {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f};
}

// Lower-left corner of the root canvas's rectangle in its own space.
Vector2 canvasOrigin(const GameObject* root) {
    if (!root) return {};
    auto* rt = root->getComponent<RectTransform>();
    return rt ? rt->rect().min() : Vector2{};
}

}  // namespace

GameObject* UiSpace::rootCanvasObject(const GameObject& go) {
    GameObject* found = nullptr;
    // Does not stop at the first canvas found, so nested canvases resolve to the outermost one.
    for (GameObject* g = const_cast<GameObject*>(&go); g; g = g->parent())
        if (g->getComponent<Canvas>()) found = g;
    return found;
}

Vector2 UiSpace::localToCanvas(const GameObject& go, Vector2 local) {
    GameObject* root = rootCanvasObject(go);
    Vector2 p = local;
    // Stops before the root, whose own transform is therefore not applied. With a null root the
    // walk runs to the top, which gives world space.
    for (const GameObject* g = &go; g && g != root; g = g->parent()) p = toParent(g->transform(), p);
    return p;
}

Vector2 UiSpace::canvasToLocal(const GameObject& go, Vector2 canvasPoint) {
    GameObject* root = rootCanvasObject(go);
    std::vector<const GameObject*> chain;
    for (const GameObject* g = &go; g && g != root; g = g->parent()) chain.push_back(g);
    Vector2 p = canvasPoint;
    // The outermost transform must be undone first, hence the reversed chain.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromParent((*it)->transform(), p);
    return p;
}

Vector2 UiSpace::localToReference(const GameObject& go, Vector2 local) {
    return localToCanvas(go, local) - canvasOrigin(rootCanvasObject(go));
}

void UiSpace::localToReference(const GameObject& go, Vector2* points, int n) {
    GameObject* root = rootCanvasObject(go);
    for (const GameObject* g = &go; g && g != root; g = g->parent())
        for (int i = 0; i < n; ++i) points[i] = toParent(g->transform(), points[i]);
    // Subtracted once, after the whole walk, because the origin is in canvas space.
    Vector2 origin = canvasOrigin(root);
    for (int i = 0; i < n; ++i) points[i] = points[i] - origin;
}

Vector2 UiSpace::referenceToLocal(const GameObject& go, Vector2 referencePx) {
    return canvasToLocal(go, referencePx + canvasOrigin(rootCanvasObject(go)));
}

}  // namespace engine
