/*
 * Gathers raycasters by walking the object trees of the engine's scenes depth first, an object
 * before its children. Results are appended, so a caller that reuses a list must clear it first.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

void collect(const GameObject& go, std::vector<GraphicRaycaster*>& out) {
    // Stopping here skips the whole subtree: nothing below an inactive object is active in the
    // hierarchy.
    if (!go.activeInHierarchy()) return;
    for (auto& c : go.components())
        if (auto* r = dynamic_cast<GraphicRaycaster*>(c.get()); r && !r->isDestroying()) out.push_back(r);
    for (auto& ch : go.children()) collect(*ch, out);
}

}  // namespace

Canvas* GraphicRaycaster::canvas() const { return gameObject().getComponent<Canvas>(); }

void GraphicRaycaster::collectActive(Engine& engine, std::vector<GraphicRaycaster*>& out) {
    for (auto& s : engine.scenes())
        for (auto& r : s->roots()) collect(*r, out);
}

}  // namespace engine
