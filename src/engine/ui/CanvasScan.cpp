/*
 * Flattens the scene trees into a list of graphics, each with the state it inherits. findRoots
 * looks for the topmost canvases, and visit carries canvas, key, group state and clip down from
 * there. One depth counter runs across all scenes, so drawsAbove can break ties between equal keys
 * by list order.
 */
#include "engine/ui/CanvasScan.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Passed by value, so what one object changes reaches its children but not its siblings.
struct Context {
    Canvas* canvas = nullptr;
    CanvasSortKey key;
    GroupState group;
    std::optional<Rect> clip;
};

// No clip so far yields b itself. Disjoint rectangles yield a zero size instead of a negative one;
// x spans 0..100 and 50..200 give x 50, width 50.
std::optional<Rect> intersect(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

void visit(GameObject& go, Context ctx, int& depth, std::vector<GraphicEntry>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.getComponent<Canvas>(); c && c->enabled()) {
        ctx.canvas = c;
        if (c->overrideSorting() || c->isRootCanvas()) ctx.key = c->sortKey();
    }
    if (auto* cg = go.getComponent<CanvasGroup>(); cg && cg->enabled()) ctx.group = cg->applyTo(ctx.group);
    for (auto& comp : go.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // Listed before the children, so a parent's graphic has the lower depth and lies beneath
        // them.
        out.push_back({g, ctx.canvas, ctx.key, depth++, ctx.group, ctx.clip});
    }
    // Applied after this object's own graphics are listed: a mask clips what is below it, not
    // itself.
    if (go.getComponent<RectMask>())
        if (auto* rt = go.getComponent<RectTransform>()) ctx.clip = intersect(ctx.clip, rt->referenceRect());
    for (std::size_t i = 0; i < go.children().size(); ++i) visit(*go.children()[i], ctx, depth, out);
}

void findRoots(GameObject& go, int& depth, std::vector<GraphicEntry>& out) {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.getComponent<Canvas>()) {
        if (!c->enabled()) return;  // a disabled root canvas hides everything below it
        Context ctx;
        // visit starts at the canvas, so groups above it must be folded in here.
        if (GameObject* p = go.parent()) ctx.group = CanvasGroup::stateFor(*p);
        visit(go, ctx, depth, out);
        return;
    }
    for (std::size_t i = 0; i < go.children().size(); ++i) findRoots(*go.children()[i], depth, out);
}

}  // namespace

void CanvasScan::collect(Engine& engine, std::vector<GraphicEntry>& out) {
    int depth = 0;
    for (auto& s : engine.scenes())
        for (auto& r : s->roots()) findRoots(*r, depth, out);
}

bool CanvasScan::drawsAbove(const GraphicEntry& a, const GraphicEntry& b) {
    if (a.sortKey != b.sortKey) return b.sortKey < a.sortKey;
    return a.depth > b.depth;
}

void CanvasScan::sortBackToFront(std::vector<GraphicEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GraphicEntry& a, const GraphicEntry& b) { return drawsAbove(b, a); });
}

}  // namespace engine
