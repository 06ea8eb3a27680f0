/*
 * Converts points between world space, the 720 x 1280 reference layout and screen pixels, and
 * picks the camera a frame is seen through. The conversions all work from viewCenter() and
 * unitsPerReferencePixel(), so a change of size or shake shifts both directions alike. The screen
 * versions only add Screen's own step before or after.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

// Parents are visited before children, and an inactive object hides its whole subtree. Both
// pointers keep their first match across calls, so the caller must start them at null.
void collectCameras(const GameObject& go, Camera*& tagged, Camera*& first) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.getComponent<Camera>(); c && c->isActiveAndEnabled()) {
        if (!first) first = c;
        if (!tagged && go.tag() == "MainCamera") tagged = c;
    }
    for (auto& ch : go.children()) collectCameras(*ch, tagged, first);
}

}  // namespace

Vector2 Camera::viewCenter() const {
    Vector3 p = transform().position();
    return Vector2{p.x, p.y} + shake_;
}

// At size 6.4 this is 12.8 / 1280 = 0.01. The setter ignores sizes of zero or less, which would
// break the divisions by this value.
float Camera::unitsPerReferencePixel() const { return 2.0f * size_ / Screen::kReferenceHeight; }

Rect Camera::viewWorldRect() const {
    float u = unitsPerReferencePixel();
    float w = Screen::kReferenceWidth * u;
    float h = Screen::kReferenceHeight * u;
    Vector2 c = viewCenter();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

Vector2 Camera::worldToReference(Vector3 world) const {
    float u = unitsPerReferencePixel();
    Vector2 c = viewCenter();
    // With the centre at (0, 0) and size 6.4, world (1, 2) becomes (100 + 360, 200 + 640) = (460,
    // 840).
    return {(world.x - c.x) / u + Screen::kReferenceWidth * 0.5f,
            (world.y - c.y) / u + Screen::kReferenceHeight * 0.5f};
}

Vector3 Camera::referenceToWorld(Vector2 p, float z) const {
    float u = unitsPerReferencePixel();
    Vector2 c = viewCenter();
    return {c.x + (p.x - Screen::kReferenceWidth * 0.5f) * u,
            c.y + (p.y - Screen::kReferenceHeight * 0.5f) * u, z};
}

Vector2 Camera::worldToScreen(const Screen& screen, Vector3 world) const {
    return screen.referenceToScreen(worldToReference(world));
}

Vector3 Camera::screenToWorld(const Screen& screen, Vector2 screenPx, float z) const {
    return referenceToWorld(screen.screenToReference(screenPx), z);
}

Camera* Camera::main(Engine& engine) {
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (auto& s : engine.scenes())
        for (auto& r : s->roots()) collectCameras(*r, tagged, first);
    return tagged ? tagged : first;
}

}  // namespace engine
