/*
 * Fills a ComponentRegistry with factories that build UI and render components from JSON. A
 * factory typically creates its component on the given object, wraps the JSON in JsonProps and
 * runs a setup function that copies keys into setters. Setups usually pass the component's current
 * value as the fallback, so a left-out key keeps the component's default. Shared keys sit in
 * helpers that build on one another, from behaviour() up to linearGroup(). References to other
 * objects are handed over as path strings.
 */
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/JsonProps.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SplinePath.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

// Properties by type (all optional):
//   every behaviour    enabled
//   RectTransform      anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition   [x, y]
//   Canvas             renderSpace "overlay"|"camera", worldCamera (path), planeDistance,
//                      sortingLayer, sortingOrder, overrideSorting
//   CanvasGroup        alpha, interactable, blocksRaycasts, ignoreParentGroups
//   Image              style, color, raycastTarget, type "simple"|"sliced"|"filled",
//                      fillMethod "horizontal"|"vertical"|"radial360", fillOrigin,
//                      fillClockwise, fillAmount
//   Text               text, color, raycastTarget, font, material, fontSize, autoSize,
//                      minFontSize, maxFontSize, alignment "topLeft".."bottomRight", rightToLeft
//   Button             interactable
//   Toggle             interactable, isOn, group (path), graphic (path)
//   ToggleGroup        allowSwitchOff
//   Slider             interactable, minValue, maxValue, wholeNumbers, value, direction
//                      "leftToRight"|"rightToLeft"|"bottomToTop"|"topToBottom", fillRect,
//                      handleRect (paths)
//   Scrollbar          interactable, value, size, numberOfSteps, direction, handleRect
//   ScrollRect         content, viewport, horizontalScrollbar, verticalScrollbar (paths),
//                      horizontal, vertical, movementType "unrestricted"|"elastic"|"clamped",
//                      elasticity, inertia, decelerationRate
//   RecyclingListView  rowName, spacing, paddingTop, paddingBottom, snapping, snapVelocityThreshold,
//                      snapWatchOffset, snapJumpToOffset, snapRowCenterOffset, snapTweenTime
//   Camera             orthographicSize, backgroundColor
//   SpriteRenderer     style, color, size, sortingLayer, sortingOrder, flipX, flipY, material
//   WorldText          text, font, material, fontSize, color, alignment "left"|"center"|"right",
//                      sortingLayer, sortingOrder
//   HorizontalLayoutGroup, VerticalLayoutGroup
//                      padding [left, right, top, bottom], spacing, childAlignment
//                      "upperLeft".."lowerRight", fitToContent, sizeChildrenToContent,
//                      stretchAcross
//   GridLayoutGroup    padding, childAlignment, fitToContent, cellSize, spacing [x, y],
//                      columns (0: as many as fit)
//   LayoutElement      ignoreLayout, preferredWidth, preferredHeight
//   SplinePath         points [[x, y], ...] (3 n + 1 Bezier control points, local units)
// GraphicRaycaster and RectMask take only "enabled" (RectMask: nothing).

namespace engine {
namespace {

using nlohmann::json;

// The label names the type and the object: for a Slider on an object whose path is A/B it reads
// Slider on "A/B".
JsonProps propsFor(const char* type, GameObject& go, const json& j) {
    return JsonProps(j, std::string(type) + " on \"" + go.path() + "\"");
}

// The fallback is the current state, so leaving out "enabled" sets the flag to what it already is.
// The helpers for graphics, selectables and layout groups start with this call.
void behaviour(Behaviour& b, const JsonProps& p) { b.setEnabled(p.flag("enabled", b.enabled())); }

// Holds the keys common to Image and Text; their setups call it before reading their own.
void graphic(Graphic& g, const JsonProps& p) {
    behaviour(g, p);
    g.setColor(p.color("color", g.color()));
    g.setRaycastTarget(p.flag("raycastTarget", g.raycastTarget()));
}

// Holds the keys common to Button, Toggle, Slider and Scrollbar. ScrollRect calls behaviour()
// directly instead, so it takes no "interactable".
void selectable(Selectable& s, const JsonProps& p) {
    behaviour(s, p);
    s.setInteractable(p.flag("interactable", s.interactable()));
}

// Registers a factory for T under `type`. The caller names T and F is deduced, so `setup` may be a
// lambda or a plain function. It may also take a base class of T, which lets linearGroup() serve
// both the horizontal and the vertical group.
template <class T, class F>
void add(ComponentRegistry& r, const char* type, F setup) {
    // The factory runs later, so it holds a copy of `setup` but only the pointer `type`. The text
    // behind that pointer must live as long as the factory, which string literals do.
    r.add(type, [type, setup](GameObject& go, const json& j) -> Component& {
        // The component is created first because `setup` reads its fallbacks from it.
        T& c = go.addComponent<T>();
        JsonProps p = propsFor(type, go, j);
        setup(c, p);
        return c;
    });
}

void layoutGroup(LayoutGroup& g, const JsonProps& p) {
    behaviour(g, p);
    const LayoutGroup::Padding d = g.padding();
    // The numbers run left, right, top, bottom, both in the fallback and when handed back below:
    // [4, 8, 0, 2] pads 4 on the left, 8 on the right, nothing on top and 2 at the bottom.
    const auto pad = p.vec4("padding", {d.left, d.right, d.top, d.bottom});
    g.setPadding({pad[0], pad[1], pad[2], pad[3]});
    // choice() gives the position of the name in the list, which is cast straight to the enum:
    // "middleCenter" is position 4. The list must therefore keep the order of the enumerators, and
    // a new alignment has to go into both at the same place. The other lists cast this way follow
    // the same rule.
    g.setChildAlignment(static_cast<LayoutGroup::Alignment>(p.choice(
        "childAlignment",
        {"upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight", "lowerLeft",
         "lowerCenter", "lowerRight"},
        static_cast<int>(g.childAlignment()))));
    g.setFitToContent(p.flag("fitToContent", g.fitToContent()));
}

// Serves both linear groups. The grid calls layoutGroup() itself because its spacing is a pair [x,
// y] and not a single number.
void linearGroup(LinearLayoutGroup& g, const JsonProps& p) {
    layoutGroup(g, p);
    g.setSpacing(p.number("spacing", g.spacing()));
    g.setSizeChildrenToContent(p.flag("sizeChildrenToContent", g.sizeChildrenToContent()));
    g.setStretchAcross(p.flag("stretchAcross", g.stretchAcross()));
}

void registerLayoutGroups(ComponentRegistry& r) {
    add<HorizontalLayoutGroup>(r, "HorizontalLayoutGroup", linearGroup);
    add<VerticalLayoutGroup>(r, "VerticalLayoutGroup", linearGroup);
    add<GridLayoutGroup>(r, "GridLayoutGroup", [](GridLayoutGroup& g, const JsonProps& p) {
        layoutGroup(g, p);
        g.setCellSize(p.vec2("cellSize", g.cellSize()));
        g.setSpacing(p.vec2("spacing", g.spacing()));
        g.setColumns(p.integer("columns", g.columns()));
    });
    add<LayoutElement>(r, "LayoutElement", [](LayoutElement& e, const JsonProps& p) {
        behaviour(e, p);
        e.setIgnoreLayout(p.flag("ignoreLayout", e.ignoreLayout()));
        e.setPreferredWidth(p.number("preferredWidth", e.preferredWidth()));
        e.setPreferredHeight(p.number("preferredHeight", e.preferredHeight()));
    });
    // Registered without add(), since the points are a list of pairs that is walked in the raw
    // JSON; JsonProps is used only for the behaviour() keys.
    r.add("SplinePath", [](GameObject& go, const json& j) -> Component& {
        SplinePath& path = go.addComponent<SplinePath>();
        JsonProps p = propsFor("SplinePath", go, j);
        behaviour(path, p);
        // Stays empty when "points" is missing, which is accepted silently. A value that is not a
        // list is logged and leaves the path empty too.
        std::vector<Vector2> points;
        const auto it = j.find("points");
        if (it != j.end() && it->is_array()) {
            // A bad entry is logged and skipped while the rest are kept: [[0, 0], [1], [2, 3]]
            // gives the two points (0, 0) and (2, 3).
            for (const json& point : *it)
                if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number())
                    points.push_back({point[0].get<float>(), point[1].get<float>()});
                else
                    Log::error("SplinePath on \"" + go.path() + "\": a point should be [x, y]; left out");
        } else if (it != j.end()) {
            Log::error("SplinePath on \"" + go.path() + "\": \"points\" should be a list; the path is empty");
        }
        path.setControlPoints(std::move(points));
        return path;
    });
}

// Returns the position in the list, which Slider and Scrollbar each cast to their own Direction,
// so the four names must stay in the order of both enums.
int direction(const JsonProps& p, int current) {
    return p.choice("direction", {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"}, current);
}

void registerLayout(ComponentRegistry& r) {
    // Takes the transform from RectTransform::of() where the other factories add a component.
    // Slider::dragTo() reaches an object's rectangle through the same call.
    r.add("RectTransform", [](GameObject& go, const json& j) -> Component& {
        RectTransform& rt = RectTransform::of(go);
        JsonProps p = propsFor("RectTransform", go, j);
        // The two corners are set together but fall back separately: with only "anchorMax" given,
        // the minimum keeps its current value.
        rt.setAnchors(p.vec2("anchorMin", rt.anchorMin()), p.vec2("anchorMax", rt.anchorMax()));
        rt.setPivot(p.vec2("pivot", rt.pivot()));
        rt.setSizeDelta(p.vec2("sizeDelta", rt.sizeDelta()));
        // The fallback here is {} and not the current position, so the call is skipped without the
        // key; otherwise leaving the key out would reset the position.
        if (p.has("anchoredPosition")) rt.setAnchoredPosition(p.vec2("anchoredPosition", {}));
        return rt;
    });
    add<Canvas>(r, "Canvas", [](Canvas& c, const JsonProps& p) {
        behaviour(c, p);
        // Falls back to position 0 and not to the current setting, so a canvas without
        // "renderSpace" is an overlay.
        c.setRenderSpace(p.choice("renderSpace", {"overlay", "camera"}, 0) == 1 ? Canvas::RenderSpace::Camera
                                                                                 : Canvas::RenderSpace::Overlay);
        // Set only when given, so a missing key does not overwrite the path with an empty one.
        if (p.has("worldCamera")) c.setWorldCameraPath(p.text("worldCamera", ""));
        c.setPlaneDistance(p.number("planeDistance", c.planeDistance()));
        if (p.has("sortingLayer")) c.setSortingLayer(p.text("sortingLayer", c.sortingLayer()));
        c.setSortingOrder(p.integer("sortingOrder", c.sortingOrder()));
        c.setOverrideSorting(p.flag("overrideSorting", c.overrideSorting()));
        // Comes last, once the render space, camera path and sorting values are in place.
        c.syncRoot();
    });
    add<GraphicRaycaster>(r, "GraphicRaycaster", [](GraphicRaycaster& g, const JsonProps& p) { behaviour(g, p); });
    add<CanvasGroup>(r, "CanvasGroup", [](CanvasGroup& g, const JsonProps& p) {
        behaviour(g, p);
        g.setAlpha(p.number("alpha", g.alpha()));
        g.setInteractable(p.flag("interactable", g.interactable()));
        g.setBlocksRaycasts(p.flag("blocksRaycasts", g.blocksRaycasts()));
        g.setIgnoreParentGroups(p.flag("ignoreParentGroups", g.ignoreParentGroups()));
    });
    add<RectMask>(r, "RectMask", [](RectMask&, const JsonProps&) {});
}

void registerGraphics(ComponentRegistry& r) {
    add<Image>(r, "Image", [](Image& im, const JsonProps& p) {
        graphic(im, p);
        im.setStyleId(p.text("style", im.styleId()));
        im.setType(static_cast<Image::Type>(p.choice("imageType", {"simple", "sliced", "filled"}, static_cast<int>(im.type()))));
        // The position again becomes the enum value, here 0 to 2. The origin that follows is a
        // plain integer and not a name.
        im.setFillMethod(static_cast<Image::FillMethod>(
            p.choice("fillMethod", {"horizontal", "vertical", "radial360"}, static_cast<int>(im.fillMethod()))));
        im.setFillOrigin(p.integer("fillOrigin", im.fillOrigin()));
        im.setFillClockwise(p.flag("fillClockwise", im.fillClockwise()));
        im.setFillAmount(p.number("fillAmount", im.fillAmount()));
    });
    // The defaults of Text fill the gaps: with only "text" given, the label has size 36, is
    // centred, runs left to right and is not auto-sized. With auto-size on, the limits start at 18
    // and 72.
    add<Text>(r, "Text", [](Text& t, const JsonProps& p) {
        graphic(t, p);
        t.setText(p.text("text", t.text()));
        t.setFontId(p.text("font", t.fontId()));
        t.setMaterialId(p.text("material", t.materialId()));
        t.setFontSize(p.number("fontSize", t.fontSize()));
        t.setAutoSize(p.flag("autoSize", t.autoSize()));
        t.setMinFontSize(p.number("minFontSize", t.minFontSize()));
        t.setMaxFontSize(p.number("maxFontSize", t.maxFontSize()));
        // "topLeft" is 0, "center" 4 and "bottomRight" 8, as in Text::Align.
        t.setAlignment(static_cast<Text::Align>(p.choice(
            "alignment", {"topLeft", "top", "topRight", "left", "center", "right", "bottomLeft", "bottom", "bottomRight"},
            static_cast<int>(t.alignment()))));
        t.setRightToLeft(p.flag("rightToLeft", t.rightToLeft()));
    });
}

void registerWidgets(ComponentRegistry& r) {
    add<Button>(r, "Button", [](Button& b, const JsonProps& p) { selectable(b, p); });
    add<Toggle>(r, "Toggle", [](Toggle& t, const JsonProps& p) {
        selectable(t, p);
        // Only a path is handed over here; the lookup from the toggle's own object is made by
        // Toggle::group(), and likewise by graphic() for the line below.
        if (p.has("group")) t.setGroupPath(p.text("group", ""));
        if (p.has("graphic")) t.setGraphicPath(p.text("graphic", ""));
        // Goes through Toggle::set() with notify off, so loading the state calls no listeners,
        // neither this toggle's nor those of others in the group.
        t.setIsOnWithoutNotify(p.flag("isOn", t.isOn()));
    });
    add<ToggleGroup>(r, "ToggleGroup", [](ToggleGroup& g, const JsonProps& p) {
        behaviour(g, p);
        g.setAllowSwitchOff(p.flag("allowSwitchOff", g.allowSwitchOff()));
    });
    add<Slider>(r, "Slider", [](Slider& s, const JsonProps& p) {
        selectable(s, p);
        if (p.has("fillRect")) s.setFillRectPath(p.text("fillRect", ""));
        if (p.has("handleRect")) s.setHandleRectPath(p.text("handleRect", ""));
        s.setDirection(static_cast<Slider::Direction>(direction(p, static_cast<int>(s.direction()))));
        // Range and rounding go in before the value. With "maxValue" 10 and "value" 7, a value
        // handled first would meet the default range of 0 to 1, where bounded() turns 7 into 1.
        s.setRange(p.number("minValue", s.minValue()), p.number("maxValue", s.maxValue()));
        s.setWholeNumbers(p.flag("wholeNumbers", s.wholeNumbers()));
        s.setValueWithoutNotify(p.number("value", s.value()));
    });
    add<Scrollbar>(r, "Scrollbar", [](Scrollbar& s, const JsonProps& p) {
        selectable(s, p);
        if (p.has("handleRect")) s.setHandleRectPath(p.text("handleRect", ""));
        s.setDirection(static_cast<Scrollbar::Direction>(direction(p, static_cast<int>(s.direction()))));
        s.setSize(p.number("size", s.size()));
        s.setNumberOfSteps(p.integer("numberOfSteps", s.numberOfSteps()));
        // Set last, like the slider's value, so the size and the number of steps are already in
        // place.
        s.setValueWithoutNotify(p.number("value", s.value()));
    });
    add<ScrollRect>(r, "ScrollRect", [](ScrollRect& s, const JsonProps& p) {
        behaviour(s, p);
        // The four references are set only when their keys are present, so a scroll view can be
        // described without one or both scrollbars.
        if (p.has("content")) s.setContentPath(p.text("content", ""));
        if (p.has("viewport")) s.setViewportPath(p.text("viewport", ""));
        if (p.has("horizontalScrollbar")) s.setHorizontalScrollbarPath(p.text("horizontalScrollbar", ""));
        if (p.has("verticalScrollbar")) s.setVerticalScrollbarPath(p.text("verticalScrollbar", ""));
        s.setHorizontal(p.flag("horizontal", s.horizontal()));
        s.setVertical(p.flag("vertical", s.vertical()));
        s.setMovementType(static_cast<ScrollRect::Movement>(p.choice(
            "movementType", {"unrestricted", "elastic", "clamped"}, static_cast<int>(s.movementType()))));
        s.setElasticity(p.number("elasticity", s.elasticity()));
        s.setInertia(p.flag("inertia", s.inertia()));
        s.setDecelerationRate(p.number("decelerationRate", s.decelerationRate()));
    });
    add<RecyclingListView>(r, "RecyclingListView", [](RecyclingListView& v, const JsonProps& p) {
        behaviour(v, p);
        v.setSpacing(p.number("spacing", v.spacing()));
        v.setRowName(p.text("rowName", v.rowName()));
        // One setter takes both ends, so a missing key is filled with that end's current padding:
        // "paddingTop" alone leaves the bottom as it was.
        v.setPadding(p.number("paddingTop", v.paddingTop()), p.number("paddingBottom", v.paddingBottom()));
        v.setSnapping(p.flag("snapping", v.snapping()));
        // This call and the four below are skipped when their key is missing, so the literals do
        // not replace what the component already holds.
        if (p.has("snapVelocityThreshold")) v.setSnapVelocityThreshold(p.number("snapVelocityThreshold", 100.0f));
        if (p.has("snapWatchOffset")) v.setSnapWatchOffset(p.number("snapWatchOffset", 0.0f));
        if (p.has("snapJumpToOffset")) v.setSnapJumpToOffset(p.number("snapJumpToOffset", 0.0f));
        if (p.has("snapRowCenterOffset")) v.setSnapRowCenterOffset(p.number("snapRowCenterOffset", 0.0f));
        if (p.has("snapTweenTime")) v.setSnapTweenTime(p.number("snapTweenTime", 0.3f));
    });
}

// These setups start from behaviour() alone. SpriteRenderer and WorldText read "color" themselves
// and, unlike Image and Text, take no "raycastTarget".
void registerRender(ComponentRegistry& r) {
    add<Camera>(r, "Camera", [](Camera& c, const JsonProps& p) {
        behaviour(c, p);
        c.setOrthographicSize(p.number("orthographicSize", c.orthographicSize()));
        c.setBackgroundColor(p.color("backgroundColor", c.backgroundColor()));
    });
    add<SpriteRenderer>(r, "SpriteRenderer", [](SpriteRenderer& s, const JsonProps& p) {
        behaviour(s, p);
        s.setStyleId(p.text("style", s.styleId()));
        s.setColor(p.color("color", s.color()));
        s.setSize(p.vec2("size", s.size()));
        // The layer is touched only when its key is given, while the order below is written back
        // with its current value if the key is missing.
        if (p.has("sortingLayer")) s.setSortingLayer(p.text("sortingLayer", s.sortingLayer()));
        s.setSortingOrder(p.integer("sortingOrder", s.sortingOrder()));
        s.setFlipX(p.flag("flipX", s.flipX()));
        s.setFlipY(p.flag("flipY", s.flipY()));
        s.setMaterialId(p.text("material", s.materialId()));
    });
    add<WorldText>(r, "WorldText", [](WorldText& t, const JsonProps& p) {
        behaviour(t, p);
        t.setText(p.text("text", t.text()));
        t.setFontId(p.text("font", t.fontId()));
        t.setMaterialId(p.text("material", t.materialId()));
        t.setFontSize(p.number("fontSize", t.fontSize()));
        t.setColor(p.color("color", t.color()));
        // Takes three names where Text takes nine: "left" is 0, "center" 1 and "right" 2, so this
        // list has to follow WorldText::Align and not Text::Align.
        t.setAlignment(static_cast<WorldText::Align>(
            p.choice("alignment", {"left", "center", "right"}, static_cast<int>(t.alignment()))));
        if (p.has("sortingLayer")) t.setSortingLayer(p.text("sortingLayer", t.sortingLayer()));
        t.setSortingOrder(p.integer("sortingOrder", t.sortingOrder()));
    });
}

}  // namespace

// Only stores factories; no component is made until one of them is run. Call it before building a
// scene from JSON that uses these type names.
void registerUiComponents(ComponentRegistry& registry) {
    registerLayout(registry);
    registerLayoutGroups(registry);
    registerGraphics(registry);
    registerWidgets(registry);
    registerRender(registry);
}

}  // namespace engine
