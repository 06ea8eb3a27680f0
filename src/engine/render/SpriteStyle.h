#pragma once

#include "engine/base/Color.h"

namespace engine {

// How a sprite style is drawn: a plain, rounded or circular shape, or a frame whose border
// keeps its size while the middle stretches (9-slice). Sizes are in the drawing space's
// units (reference pixels on canvases, world units for sprites).
struct SpriteStyle {
    enum class Shape { Rect, RoundedRect, Circle, NineSlice };

    Shape shape = Shape::Rect;
    float radius = 0.0f;                            // rounded rectangle corners
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};     // 9-slice: left, bottom, right, top
    Color color = Color::white();                    // multiplied with the component's colour
};

}  // namespace engine
