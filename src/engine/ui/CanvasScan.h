#pragma once

#include <optional>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Engine;
class Graphic;

// One drawn widget as the scan of the canvases finds it.
struct GraphicEntry {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;     // nearest enabled canvas: its raycaster routes touches
    CanvasSortKey sortKey;        // the sorting canvas's key
    int depth = 0;                // hierarchy order: later is drawn on top
    GroupState group;             // what the canvas groups above allow
    std::optional<Rect> clip;     // masks above it, reference pixels
};

// Walks every active root canvas of the loaded scenes, in scene order, and lists the
// active, enabled graphics below enabled canvases. Drawing and touch routing share it.
class CanvasScan {
public:
    static void collect(Engine& engine, std::vector<GraphicEntry>& out);
    // Back to front: by sort key, then hierarchy order.
    static void sortBackToFront(std::vector<GraphicEntry>& entries);
    static bool drawsAbove(const GraphicEntry& a, const GraphicEntry& b);
};

}  // namespace engine
