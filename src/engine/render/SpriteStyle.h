#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vector2.h"

namespace engine {

// One shape of a layered picture (icons, button looks), placed in the picture's box.
struct SpriteLayer {
    enum class Kind { Rect, RoundedRect, Circle, Ring, Polygon };

    Kind kind = Kind::Rect;
    float box[4] = {0.0f, 0.0f, 1.0f, 1.0f};    // x, y from the top-left, width, height: fractions of the picture
    float inset[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, top, right, bottom in drawing units, after `box`
    float radius = 0.0f;     // RoundedRect corners in drawing units
    float round = 0.0f;      // RoundedRect corners as a fraction of the box's smaller side (wins when > 0)
    float inner = 0.0f;      // Ring: inner radius as a fraction of the outer (0: a pie)
    float start = 0.0f;      // Ring: degrees clockwise from the top
    float end = 360.0f;
    float rotation = 0.0f;   // degrees clockwise about the box's centre
    std::vector<Vector2> points;  // Polygon: fractions of the box, y down; star-shaped about their mean
    Color color = Color::white();
};

// How a sprite style is drawn: a plain, rounded or circular shape, a frame whose border
// keeps its size while the middle stretches (9-slice), or layers of shapes drawn in order.
// Sizes are in the drawing space's units (reference pixels on canvases, world units for
// sprites). A widget's style may name other styles for its pressed and disabled states.
struct SpriteStyle {
    enum class Shape { Rect, RoundedRect, Circle, NineSlice, Layers };

    Shape shape = Shape::Rect;
    float radius = 0.0f;                            // rounded rectangle corners
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};     // 9-slice: left, bottom, right, top
    Color color = Color::white();                    // multiplied with the component's colour
    std::vector<SpriteLayer> layers;                 // Shape::Layers, bottom first
    std::string pressed;                             // style id while a widget is held down
    std::string disabled;                            // style id while a widget is not interactable
};

}  // namespace engine
