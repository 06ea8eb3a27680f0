/*
 * Shows a cast as a two-point line that is created once, hidden, and reused by every Draw. The
 * line is held weakly, so Draw and Tick do nothing before Attach or after the line is gone.
 */
#include "devtools/prototypes/PrototypeDebugRay.h"

#include "engine/Engine.h"

namespace Trelix6 {

void PrototypeDebugRay::Attach(engine::GameObject& owner, const char* name) {
    engine::GameObject& go = owner.createChild(name);
    auto& line = go.addComponent<engine::LineRenderer>();
    line.setUseWorldSpace(true);
    line.setWidth(0.03f, 0.03f);
    line.setSortingOrder(kSortingOrder);
    line.setPositionCount(2);
    line.setEnabled(false);
    line_ = &line;
}

void PrototypeDebugRay::Draw(engine::Vector2 from, engine::Vector2 ray, engine::Color color, float seconds) {
    engine::LineRenderer* line = line_.get();
    if (!line) return;
    line->setPosition(0, {from.x, from.y, 0.0f});
    line->setPosition(1, {from.x + ray.x, from.y + ray.y, 0.0f});
    line->setColor(color, color);
    line->setEnabled(true);
    // A later Draw replaces the deadline. With 0 seconds the line lasts until the next Tick, so
    // callers tick before they draw.
    hideAt_ = engine::Engine::get().clock().time + seconds;
}

void PrototypeDebugRay::Tick() {
    engine::LineRenderer* line = line_.get();
    if (line && line->enabled() && engine::Engine::get().clock().time >= hideAt_) line->setEnabled(false);
}

}  // namespace Trelix6
