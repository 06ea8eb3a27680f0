#pragma once

#include <vector>

#include "engine/render/DrawItem.h"

namespace engine {

class Engine;
class SpriteStyles;

// Everything visible this frame, back to front, for a window backend to draw. World
// sprites and texts are seen through the main camera and sort with camera canvases by
// sorting layer and order; overlay canvases draw above them all. Within a sort key,
// widgets keep their hierarchy order and world objects their scene order. A widget's
// picture whose style names a look for its pressed or disabled state takes that look
// (given `styles`); otherwise it is tinted by the widget's state.
class DrawList {
public:
    static void build(Engine& engine, std::vector<DrawItem>& out, const SpriteStyles* styles = nullptr);
};

}  // namespace engine
