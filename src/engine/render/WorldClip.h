#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Rect.h"

namespace engine {

// Clips the world pictures and labels of its object and everything below it to a rectangle
// (world units, relative to the object's position; the object's rotation and scale are not
// applied). Nested clips intersect.
class WorldClip : public Behaviour {
public:
    Rect rect() const { return rect_; }
    void setRect(Rect r) { rect_ = r; }
    // The rectangle in world space.
    Rect worldRect() const;

private:
    Rect rect_{-0.5f, -0.5f, 1.0f, 1.0f};
};

}  // namespace engine
