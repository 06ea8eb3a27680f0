#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class Engine;
class Screen;

// Orthographic camera over the board. The view's centre is the object's world position plus
// the shake offset; `orthographicSize` is half the view's height in world units, and the
// view is as wide as the reference layout's aspect (720 : 1280) makes it. So with size 6.4
// one world unit is 100 reference pixels.
class Camera : public Behaviour {
public:
    float orthographicSize() const { return size_; }
    void setOrthographicSize(float s) { size_ = s > 0.0f ? s : size_; }
    Vector2 shakeOffset() const { return shake_; }
    void setShakeOffset(Vector2 o) { shake_ = o; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    Vector2 viewCenter() const;
    // World units per reference pixel.
    float unitsPerReferencePixel() const;
    Rect viewWorldRect() const;

    Vector2 worldToReference(Vector3 world) const;
    // A reference point on the plane z (the board's plane is 0).
    Vector3 referenceToWorld(Vector2 referencePx, float z = 0.0f) const;
    Vector2 worldToScreen(const Screen& screen, Vector3 world) const;
    Vector3 screenToWorld(const Screen& screen, Vector2 screenPx, float z = 0.0f) const;

    // The active, enabled camera tagged "MainCamera", else the first active, enabled camera.
    static Camera* main(Engine& engine);

private:
    float size_ = 6.4f;
    Vector2 shake_{};
    Color background_ = Color::black();
};

}  // namespace engine
