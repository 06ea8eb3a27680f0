/*
 * Turns the scenes into one flat list of items in reference pixels and sorts it for drawing. World
 * objects are walked first through the main camera, then the widgets from the canvas scan are
 * added, and the sort at the end mixes the two by key. With no camera the world part is skipped,
 * while widgets still appear. Items keep raw pointers to their components, so a list must be used
 * before those are destroyed.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteStyles.h"
#include "engine/render/WorldClip.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasScan.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

// The sequence number runs on across roots and scenes, so one walk has to serve the whole frame; a
// new one per scene would start again at 0 and mix their orders.
struct WorldWalk {
    const Camera& cam;
    std::vector<DrawItem>& out;
    int sequence = 0;

    // The clip is passed by value: narrowing it affects this object and its descendants, never its
    // siblings.
    void visit(const GameObject& go, std::optional<Rect> clip = std::nullopt) {
        if (!go.activeInHierarchy()) return;
        if (go.getComponent<Canvas>()) return;  // canvases come from the canvas scan
        if (auto* wc = go.getComponent<WorldClip>(); wc && wc->isActiveAndEnabled()) clip = narrowed(clip, *wc);
        // Marks where this object's items begin, so the clip can be put on them once its
        // components are added. Children come later and set their own.
        const std::size_t first = out.size();
        for (auto& c : go.components()) {
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()); s && s->isVisible()) add(*s);
            if (auto* t = dynamic_cast<WorldText*>(c.get()); t && t->isVisible()) add(*t);
        }
        for (std::size_t i = first; i < out.size(); ++i) out[i].clip = clip;
        for (auto& ch : go.children()) visit(*ch, clip);
    }
    // The clip's rectangle in reference pixels, intersected with the one above it.
    std::optional<Rect> narrowed(std::optional<Rect> above, const WorldClip& wc) const {
        // Two opposite corners are enough, because the camera only shifts and scales and so keeps
        // the rectangle upright.
        const Rect w = wc.worldRect();
        const Vector2 a = cam.worldToReference({w.x, w.y, 0.0f});
        const Vector2 b = cam.worldToReference({w.x + w.width, w.y + w.height, 0.0f});
        float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y), x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
        if (above) {
            x0 = std::max(x0, above->x);
            y0 = std::max(y0, above->y);
            x1 = std::min(x1, above->x + above->width);
            y1 = std::min(y1, above->y + above->height);
        }
        // Clips that do not overlap give a rectangle of zero size, e.g. x0 = 300 and x1 = 200 give
        // width 0. That is not the same as no clip, which would let the item show in full.
        return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    void add(const SpriteRenderer& s) {
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.source = &s;
        auto w = s.worldCorners();
        for (int i = 0; i < 4; ++i) d.corners[i] = cam.worldToReference(w[i]);
        d.color = s.color();
        d.styleId = s.styleId();
        // At camera size 6.4 this is 1 / 0.01 = 100, the factor for style sizes given in world
        // units.
        d.pixelsPerUnit = 1.0f / cam.unitsPerReferencePixel();
        d.key = {0, SortingLayers::index(s.sortingLayer()), s.sortingOrder()};
        d.sequence = sequence++;
        out.push_back(std::move(d));
    }
    void add(const WorldText& t) {
        DrawItem d;
        d.kind = DrawItem::Kind::WorldText;
        d.source = &t;
        Vector2 c = cam.worldToReference(t.transform().position());
        // No text extent is measured here: all four corners are the object's position.
        d.corners = {c, c, c, c};
        d.color = t.color();
        d.pixelsPerUnit = 1.0f / cam.unitsPerReferencePixel();
        d.key = {0, SortingLayers::index(t.sortingLayer()), t.sortingOrder()};
        d.sequence = sequence++;
        out.push_back(std::move(d));
    }
};

// The style a selectable's picture shows in its present state, when its style has one.
const std::string* stateLook(const Selectable& sel, const std::string& styleId, const SpriteStyles* styles) {
    // Null makes addWidget() fall back to the tint. In the normal state the result is the style's
    // own id, so a widget with a known style is not tinted then either.
    if (!styles || styleId.empty()) return nullptr;
    const SpriteStyle* style = styles->find(styleId);
    if (!style) return nullptr;
    // Not being interactable wins over being pressed. The result refers to the style table or to
    // the id passed in, so it is good only while both live.
    const std::string& look = !sel.isInteractable() ? style->disabled : sel.isPressed() ? style->pressed : styleId;
    if (look.empty() || !styles->find(look)) return nullptr;
    return &look;
}

void addWidget(const GraphicEntry& e, int sequence, std::vector<DrawItem>& out, const SpriteStyles* styles) {
    const Graphic& g = *e.graphic;
    if (!e.canvas) return;
    Color c = g.color();
    const auto* im = dynamic_cast<const Image*>(&g);
    const std::string* look = nullptr;
    if (auto* sel = g.gameObject().getComponent<Selectable>()) {
        look = im ? stateLook(*sel, im->styleId(), styles) : nullptr;
        if (!look) {
            Color t = sel->stateTint();
            // The tint multiplies channel by channel, so a white one changes nothing.
            c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        }
    }
    c.a *= e.group.alpha;  // the scan has folded the canvas groups already
    // Tested after tint and group fade, so either of them at zero drops the widget. Alpha 0.8 in a
    // group at 0.5 stays, at 0.4.
    if (c.a <= 0.0f) return;
    const RectTransform* rt = g.rectTransformIfAny();
    if (!rt) return;
    DrawItem d;
    d.source = &g;
    // A graphic that is neither Text nor Image goes out as UiImage with no style id.
    d.kind = dynamic_cast<const Text*>(&g) ? DrawItem::Kind::UiText : DrawItem::Kind::UiImage;
    if (im) d.styleId = look ? *look : im->styleId();
    Rect r = rt->rect();
    // These are local corners in DrawItem's order; the next call converts them in place.
    d.corners = {r.min(), Vector2{r.x, r.y + r.height}, r.max(), Vector2{r.x + r.width, r.y}};
    UiSpace::localToReference(g.gameObject(), d.corners.data(), 4);
    d.color = c;
    d.clip = e.clip;
    d.key = e.sortKey;
    d.sequence = sequence;
    out.push_back(std::move(d));
}

}  // namespace

void DrawList::build(Engine& engine, std::vector<DrawItem>& out, const SpriteStyles* styles) {
    // Items already in the vector are left where they are; only those added from here on are
    // sorted.
    std::size_t first = out.size();
    if (Camera* cam = Camera::main(engine)) {
        WorldWalk walk{*cam, out};
        for (auto& s : engine.scenes())
            for (auto& r : s->roots()) walk.visit(*r);
    }
    std::vector<GraphicEntry> widgets;
    CanvasScan::collect(engine, widgets);
    for (auto& e : widgets) addWidget(e, e.depth, out, styles);
    // World sequences and widget depths are counted separately, so a world item and a widget can
    // tie on both values. The stable sort then keeps the world item behind, as it was added first.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.key != b.key) return a.key < b.key;
                         return a.sequence < b.sequence;
                     });
}

}  // namespace engine
