#pragma once

#include <optional>

#include "engine/Behaviour.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"

namespace engine {

class RectTransform;

// Something a canvas draws in its rectangle: images and labels. A graphic with
// `raycastTarget` set takes touches (also when fully transparent), and so covers what
// lies below it.
class Graphic : public Behaviour {
public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    RectTransform& rectTransform();
    const RectTransform* rectTransformIfAny() const;

    // What the renderer needs: drawn at all (active, enabled, under an enabled canvas and
    // not fully faded), the colour with the canvas groups' alpha and the state tint of a
    // widget on the same object, and the clipping rectangle of the masks above it
    // (reference pixels).
    bool isVisible() const;
    float effectiveAlpha() const;
    Color displayColor() const;
    std::optional<Rect> clipRect() const;

    void onCreate() override;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace engine
