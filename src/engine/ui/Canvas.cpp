/*
 * Places root canvases and works out the key a canvas sorts by. The setters for space and camera
 * call syncRoot only once the component is created; other changes, such as the plane distance,
 * take effect at the next lateUpdate. Nested canvases are left where they are and, without an
 * override, borrow the key of the closest canvas above.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::setRenderSpace(RenderSpace s) {
    space_ = s;
    if (isCreated()) syncRoot();
}

void Canvas::setWorldCamera(Camera* c) {
    camera_.set(c);
    if (isCreated()) syncRoot();
}

void Canvas::setSortingLayer(std::string name) {
    // The name is checked before it is stored. The object's path is only asked for after creation,
    // so earlier messages show "?".
    SortingLayers::check(name, "canvas \"" + (isCreated() ? gameObject().path() : std::string("?")) + "\"");
    layer_ = std::move(name);
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (g->getComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) root = c;
    return root;
}

CanvasSortKey Canvas::ownSortKey() const {
    return {space_ == RenderSpace::Overlay ? 1 : 0, SortingLayers::index(layer_), order_};
}

CanvasSortKey Canvas::sortKey() const {
    if (override_ || isRootCanvas()) {
        CanvasSortKey k = ownSortKey();
        // The overlay part comes from the root: an overriding canvas with order 5 under a camera
        // root gets {0, its layer, 5}, even if its own space is Overlay.
        if (!isRootCanvas()) k.overlay = const_cast<Canvas*>(this)->rootCanvas()->ownSortKey().overlay;
        return k;
    }
    for (GameObject* g = gameObject().parent(); g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) return c->sortKey();
    return ownSortKey();
}

Canvas* Canvas::nearestEnabled(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

void Canvas::onCreate() {
    RectTransform::of(gameObject());
    syncRoot();
}

void Canvas::syncRoot() {
    if (!isRootCanvas()) return;
    RectTransform& rt = RectTransform::of(gameObject());
    Vector2 ref = Screen::referenceSize();
    if (rt.sizeDelta() != ref || rt.anchorMin() != rt.anchorMax() || rt.pivot() != Vector2{0.5f, 0.5f}) {
        rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt.setPivot({0.5f, 0.5f});
        rt.setSizeDelta(ref);
    }
    // A camera canvas whose camera is not found gets the overlay placement below.
    Camera* cam = space_ == RenderSpace::Camera ? worldCamera() : nullptr;
    Transform& t = transform();
    if (cam) {
        // One reference pixel spans u world units: at u = 0.01, a width of 720 covers 7.2 units.
        float u = cam->unitsPerReferencePixel();
        Vector2 c = cam->viewCenter();
        float z = cam->transform().position().z + planeDistance_;
        t.setLocalScale({u, u, u});
        t.setPosition({c.x, c.y, z});
    } else {
        t.setLocalScale({1.0f, 1.0f, 1.0f});
        // With the pivot centred, a 720 x 1280 layout centred at (360, 640) has its low corner at
        // the world origin.
        t.setPosition({ref.x * 0.5f, ref.y * 0.5f, 0.0f});
    }
}

}  // namespace engine
