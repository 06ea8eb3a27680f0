/*
 * Computes the world rectangle on each call, so it follows the object's movement.
 */
#include "engine/render/WorldClip.h"

#include "engine/GameObject.h"

namespace engine {

Rect WorldClip::worldRect() const {
    const Vector3 p = transform().position();
    return {p.x + rect_.x, p.y + rect_.y, rect_.width, rect_.height};
}

}  // namespace engine
