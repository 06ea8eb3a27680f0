/*
 * Turns a widget path into simulated pointer input, or into a refusal that names its cause.
 * check() resolves the path and tests the conditions for a click from the cheapest fact outwards:
 * the object, its canvas, its press handler, the raycaster and groups, and last what really lies
 * on top at its centre. click() and press() go through check() first, while the raw drag and
 * release calls skip it. Input is queued on the engine and then frame() steps it, so a position
 * set without a following step has not yet been acted on.
 */
#include "engine/ui/UiDriver.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectLookup.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

// The casts cut fractions off towards zero, so (12.9, 40.2) prints as "(12, 40)" and -0.4 prints
// as 0.
std::string pointText(Vector2 p) {
    return "(" + std::to_string(static_cast<int>(p.x)) + ", " + std::to_string(static_cast<int>(p.y)) + ")";
}

// The nearest group at or above `go` that switches `what` off, or null.
const GameObject* groupDenying(const GameObject& go, bool GroupState::*what) {
    // Each group is applied to a fresh default state, not to its parents' result, so the object
    // returned is the one whose own setting denies `what`. A disabled group is skipped whole,
    // including its wish to ignore parents. A group that ignores its parents is still tested
    // itself before the walk stops.
    for (const GameObject* g = &go; g; g = g->parent()) {
        auto* cg = g->getComponent<CanvasGroup>();
        if (!cg || !cg->enabled()) continue;
        GroupState one = cg->applyTo(GroupState{});
        if (!(one.*what)) return g;
        if (cg->ignoreParentGroups()) break;
    }
    return nullptr;
}

bool clippedAway(const GameObject& go, Vector2 p) {
    // The walk starts at the parent, so a mask on the object itself does not count against it. `p`
    // is in reference pixels.
    for (const GameObject* g = go.parent(); g; g = g->parent()) {
        if (!g->getComponent<RectMask>()) continue;
        if (auto* rt = g->getComponent<RectTransform>(); rt && !rt->containsReferencePoint(p)) return true;
    }
    return false;
}

}  // namespace

const char* ClickResult::name(ClickStatus s) {
    switch (s) {
        case ClickStatus::Clicked: return "clicked";
        case ClickStatus::NotFound: return "not found";
        case ClickStatus::Ambiguous: return "ambiguous";
        case ClickStatus::Inactive: return "inactive";
        case ClickStatus::NotInteractable: return "not interactable";
        case ClickStatus::BlockedByRaycaster: return "blocked by a disabled raycaster";
        case ClickStatus::BlockedByCanvasGroup: return "blocked by a canvas group";
        case ClickStatus::Covered: return "covered";
        case ClickStatus::NotHittable: return "not hittable";
        case ClickStatus::NotDelivered: return "not delivered";
    }
    return "?";
}

// Drops the lookup's ambiguity information; check() asks ObjectLookup directly because it has to
// report it.
GameObject* UiDriver::findObject(std::string_view path) const { return ObjectLookup::find(engine_, path).object; }

// `out` is left untouched on failure. Activity, canvas and cover are not looked at here; check()
// does that.
bool UiDriver::centreOf(std::string_view path, Vector2& out) const {
    GameObject* go = findObject(path);
    auto* rt = go ? go->getComponent<RectTransform>() : nullptr;
    if (!rt) return false;
    out = rt->localToReference(rt->rect().center());
    return true;
}

ClickResult UiDriver::check(std::string_view path) const {
    const ObjectLookup::Result found = ObjectLookup::find(engine_, path);
    if (found.ambiguous()) return {ClickStatus::Ambiguous, found.describe(path)};
    GameObject* go = found.object;
    if (!go) return {ClickStatus::NotFound, "no object"};
    if (!go->activeInHierarchy()) {
        // The loop runs to the top and overwrites `off` at each switched-off object, so the
        // highest one is named. With A off, B on and C off in A/B/C, the answer is A, since
        // switching on C alone would not show it.
        const GameObject* off = go;
        for (const GameObject* g = go; g; g = g->parent())
            if (!g->activeSelf()) off = g;
        return {ClickStatus::Inactive, "\"" + off->path() + "\" is inactive"};
    }
    auto* rt = go->getComponent<RectTransform>();
    if (!rt || !UiSpace::rootCanvasObject(*go)) return {ClickStatus::NotHittable, "not under a canvas"};
    Canvas* canvas = Canvas::nearestEnabled(*go);
    if (!canvas) return {ClickStatus::Inactive, "its canvas is disabled"};

    // The handler may be a different object from the one named by the path. The later tests need
    // both: interactability belongs to the handler, position and raycast blocking to the named
    // object.
    GameObject* handler = EventSystem::handlerFor(go, PointerHandler::Down | PointerHandler::Click);
    if (!handler) return {ClickStatus::NotHittable, "nothing there takes a press"};
    if (auto* sel = handler->getComponent<Selectable>(); sel && !sel->isInteractable()) {
        // isInteractable() is already false here, so this part just sorts out the reason: the
        // widget's own switch first, then a group above it, then a general answer when neither
        // explains it.
        if (!sel->interactable()) return {ClickStatus::NotInteractable, "\"" + handler->path() + "\" is switched off"};
        if (const GameObject* g = groupDenying(*handler, &GroupState::interactable))
            return {ClickStatus::NotInteractable, "canvas group \"" + g->path() + "\" is not interactable"};
        return {ClickStatus::NotInteractable, "the widget is disabled"};
    }
    auto* ray = canvas->gameObject().getComponent<GraphicRaycaster>();
    if (!ray) return {ClickStatus::BlockedByRaycaster, "canvas \"" + canvas->gameObject().path() + "\" has no raycaster"};
    if (!ray->isActiveAndEnabled())
        return {ClickStatus::BlockedByRaycaster, "raycaster of \"" + canvas->gameObject().path() + "\" is disabled"};
    if (const GameObject* g = groupDenying(*go, &GroupState::blocksRaycasts))
        return {ClickStatus::BlockedByCanvasGroup, "canvas group \"" + g->path() + "\" lets touches through"};

    // The same point that click() will press, so the tests below speak for the real touch. Points
    // exactly on the view's border still count as inside.
    Vector2 p = rt->localToReference(rt->rect().center());
    if (p.x < 0.0f || p.y < 0.0f || p.x > Screen::kReferenceWidth || p.y > Screen::kReferenceHeight)
        return {ClickStatus::NotHittable, "centre " + pointText(p) + " is outside the view"};
    if (clippedAway(*go, p)) return {ClickStatus::NotHittable, "centre " + pointText(p) + " is clipped by a mask"};
    GameObject* top = engine_.eventSystem().topmostAt(p);
    if (!top) return {ClickStatus::NotHittable, "nothing takes touches at " + pointText(p)};
    GameObject* reached = EventSystem::handlerFor(top, PointerHandler::Down | PointerHandler::Click);
    // Handlers are compared, not the objects hit: a label lying over its own button leads to the
    // same handler and does not count as cover.
    if (reached != handler) return {ClickStatus::Covered, "covered by \"" + top->path() + "\""};
    return {ClickStatus::Clicked, {}};
}

// Hands `r` back unchanged so that callers can log and return in one statement.
ClickResult UiDriver::refuse(std::string_view path, ClickResult r) const {
    Log::info("click refused: " + std::string(path) + ": " + ClickResult::name(r.status) +
              (r.detail.empty() ? std::string() : " (" + r.detail + ")"));
    return r;
}

// Steps the whole engine by the fixed frame time, so game code runs as well as the input.
void UiDriver::frame() const { engine_.step(dt_); }

ClickResult UiDriver::click(std::string_view path) {
    ClickResult r = check(path);
    if (!r.ok()) return refuse(path, r);
    Vector2 p;
    // The result can be ignored: check() has just found the object and its RectTransform.
    centreOf(path, p);
    // Taken before any frame runs, because the click's own listeners may change the tree and the
    // path could then lead elsewhere.
    GameObject* target = EventSystem::handlerFor(findObject(path), PointerHandler::Down | PointerHandler::Click);
    long long before = engine_.eventSystem().clickCount();
    // Press and release each get their own frame; the click is judged after the second one.
    engine_.input().pointerDown(p, PointerSpace::Reference);
    frame();
    engine_.input().pointerUp(p, PointerSpace::Reference);
    frame();
    EventSystem& es = engine_.eventSystem();
    // Both tests are needed. After an earlier click on the same widget lastClicked() already
    // equals the target, so only the raised count proves a new click; the count alone could come
    // from another widget.
    if (es.clickCount() == before || es.lastClicked() != target)
        return refuse(path, {ClickStatus::NotDelivered, "the press did not end in a click"});
    return r;
}

// Leaves the pointer down; the caller ends the touch with release() or releaseAt(). Unlike
// click(), it does not verify what the press led to.
ClickResult UiDriver::press(std::string_view path) {
    ClickResult r = check(path);
    if (!r.ok()) return refuse(path, r);
    Vector2 p;
    centreOf(path, p);
    pressAt(p);
    return r;
}

void UiDriver::pressAt(Vector2 p) {
    engine_.input().pointerDown(p, PointerSpace::Reference);
    frame();
}

void UiDriver::dragTo(Vector2 p) {
    engine_.input().pointerMove(p, PointerSpace::Reference);
    frame();
}

void UiDriver::dragBy(Vector2 d) { dragTo(engine_.input().pointer().position + d); }

// Needs nothing but a RectTransform at the path, so a covered or non-interactable widget is still
// a valid place to drag to.
ClickResult UiDriver::dragToWidget(std::string_view path) {
    Vector2 p;
    if (!centreOf(path, p)) return refuse(path, {ClickStatus::NotFound, "no widget"});
    dragTo(p);
    return {};
}

void UiDriver::release() { releaseAt(engine_.input().pointer().position); }

// Goes up at `p` directly, with no move frame before it; call dragTo() first when the drag itself
// should be seen there.
void UiDriver::releaseAt(Vector2 p) {
    engine_.input().pointerUp(p, PointerSpace::Reference);
    frame();
}

}  // namespace engine
