/*
 * Sets a sprite's layer with a check of its name, and places its corners for the draw list.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/SortingLayers.h"

namespace engine {

void SpriteRenderer::setSortingLayer(std::string name) {
    // An object not yet created has no path to name. The check comes before the move, which
    // empties `name`.
    SortingLayers::check(name, "sprite \"" + (isCreated() ? gameObject().path() : std::string("?")) + "\"");
    layer_ = std::move(name);
}

std::array<Vector3, 4> SpriteRenderer::worldCorners() const {
    float hx = size_.x * 0.5f, hy = size_.y * 0.5f;
    const Transform& t = transform();
    return {t.transformPoint({-hx, -hy, 0.0f}), t.transformPoint({-hx, hy, 0.0f}),
            t.transformPoint({hx, hy, 0.0f}), t.transformPoint({hx, -hy, 0.0f})};
}

}  // namespace engine
