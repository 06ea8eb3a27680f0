#pragma once

#include "engine/base/Vector2.h"

namespace engine {

class GameObject;

// Points between an object's own space and its root canvas's space. The root canvas's
// rectangle is the reference layout, so canvas space is reference pixels with the origin
// at the canvas pivot; an object under no canvas uses world space instead.
class UiSpace {
public:
    // The highest object with a Canvas among `go` and its parents, or null.
    static GameObject* rootCanvasObject(const GameObject& go);
    static Vector2 localToCanvas(const GameObject& go, Vector2 local);
    static Vector2 canvasToLocal(const GameObject& go, Vector2 canvasPoint);
    // Reference pixels (origin lower left of the layout) to and from the object's space.
    static Vector2 localToReference(const GameObject& go, Vector2 local);
    static Vector2 referenceToLocal(const GameObject& go, Vector2 referencePx);
    // Maps `n` points in place with one walk up the tree (drawing maps four corners a widget).
    static void localToReference(const GameObject& go, Vector2* points, int n);
};

}  // namespace engine
