#pragma once

#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class Canvas;
class Engine;

// Lets the widgets of its canvas (the canvas on the same object) take touches. Disabled,
// the canvas's widgets neither take nor block touches.
class GraphicRaycaster : public Behaviour {
public:
    Canvas* canvas() const;

    // Every raycaster on an object active in the hierarchy, enabled or not, in scene order.
    static void collectActive(Engine& engine, std::vector<GraphicRaycaster*>& out);
};

}  // namespace engine
