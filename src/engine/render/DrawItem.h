#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/ui/Canvas.h"

namespace engine {

class Component;

// One thing to draw this frame, already placed in reference pixels.
struct DrawItem {
    enum class Kind { Sprite, WorldText, UiImage, UiText };

    Kind kind = Kind::Sprite;
    const Component* source = nullptr;          // the SpriteRenderer, WorldText, Image or Text
    std::array<Vector2, 4> corners{};           // lower-left, upper-left, upper-right, lower-right
    Color color = Color::white();               // final colour, fades and tints applied
    std::string styleId;                        // sprite style (pictures)
    std::optional<Rect> clip;                   // masks (canvas widgets)
    float pixelsPerUnit = 1.0f;                 // reference pixels per unit of the source's sizes
    CanvasSortKey key;                          // overlay, layer, order
    int sequence = 0;                           // hierarchy / scene order inside a key
};

}  // namespace engine
