/*
 * Turns the pointer state into handler calls, one press at a time. process sends a frame either to
 * down or to move and then up: down finds the objects that take the press and the drag, move
 * decides when a drag begins, and up settles the click. These three refresh the shared data_
 * through fill before they call handlers. The targets are held weakly between frames and read
 * again after handlers have run, because a handler may destroy them or call reset.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

bool takes(const Component& c, const PointerHandler& h, unsigned events) {
    return (h.pointerEvents() & events) != 0 && c.isActiveAndEnabled();
}

// Calls `fn` on every handler of `go` that takes `events`, still live when its turn comes.
void deliver(GameObject* go, unsigned events, const std::function<void(PointerHandler&)>& fn) {
    if (!go) return;
    // Collected beforehand because a handler may add or destroy components, which would disturb a
    // walk over the live list.
    std::vector<WeakRef<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& w : comps) {
        Component* c = w.live();
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h && takes(*c, *h, events)) fn(*h);
    }
}

bool anyAtOnce(GameObject* go) {
    if (!go) return false;
    for (auto& c : go->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && takes(*c, *h, PointerHandler::Drag))
            if (h->dragStartsAtOnce()) return true;
    return false;
}

GameObject* selectableFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        if (g->getComponent<Selectable>()) return g;
    return nullptr;
}

}  // namespace

// The bits in events are alternatives: Down | Click finds the nearest object with an active
// handler for either.
GameObject* EventSystem::handlerFor(GameObject* hit, unsigned events) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && takes(*c, *h, events)) return g;
    return nullptr;
}

void EventSystem::raycastAll(Vector2 p, std::vector<RaycastHit>& out) const {
    std::vector<GraphicEntry> entries;
    CanvasScan::collect(engine_, entries);
    // Pointers into entries hold because the vector is complete and is neither grown nor sorted
    // from here on.
    std::vector<const GraphicEntry*> hits;
    for (auto& e : entries) {
        if (!e.graphic->raycastTarget() || !e.canvas || !e.group.blocksRaycasts) continue;
        auto* ray = e.canvas->gameObject().getComponent<GraphicRaycaster>();
        if (!ray || !ray->isActiveAndEnabled()) continue;
        if (e.clip && !(p.x >= e.clip->x && p.x <= e.clip->x + e.clip->width && p.y >= e.clip->y &&
                        p.y <= e.clip->y + e.clip->height))
            continue;
        const RectTransform* rt = e.graphic->rectTransformIfAny();
        if (!rt || !rt->containsReferencePoint(p)) continue;
        hits.push_back(&e);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const GraphicEntry* a, const GraphicEntry* b) { return CanvasScan::drawsAbove(*a, *b); });
    for (auto* h : hits) out.push_back({&h->graphic->gameObject(), h->graphic});
}

GameObject* EventSystem::topmostAt(Vector2 p) const {
    std::vector<RaycastHit> hits;
    raycastAll(p, hits);
    return hits.empty() ? nullptr : hits.front().object;
}

void EventSystem::process() {
    const PointerState& p = engine_.input().pointer();
    if (p.downThisFrame) {
        down(p);
        return;
    }
    // Moving comes before the release, so a drag gets its last position before its end.
    if (active_ && p.delta != Vector2{}) move(p);
    if (p.upThisFrame && active_) up(p);
}

void EventSystem::fill(const PointerState& p, GameObject* hit) {
    data_.position = p.position;
    data_.screenPosition = p.screenPosition;
    data_.pressPosition = p.pressPosition;
    data_.delta = p.delta;
    data_.hit = WeakRef<GameObject>(hit);
    data_.dragging = dragging_;
}

void EventSystem::down(const PointerState& p) {
    // A press still open when a new one arrives is closed first, so its handlers get their release
    // and drag end.
    if (active_) endPress();
    data_ = PointerEventData{};
    GameObject* hit = topmostAt(p.position);
    fill(p, hit);
    // This only clears the selection; a new one is made through setSelected. Pressing a child of
    // the selected widget keeps it, as selectableFor climbs to the widget.
    if (selectableFor(hit) != selected_.get()) selected_.reset();
    // Press and drag are looked up separately, so a button inside a draggable parent can take the
    // press while the parent takes the drag.
    GameObject* press = handlerFor(hit, PointerHandler::Down | PointerHandler::Click);
    GameObject* drag = handlerFor(hit, PointerHandler::Drag);
    active_ = true;
    dragging_ = false;
    eligibleForClick_ = press != nullptr;
    press_ = WeakRef<GameObject>(press);
    drag_ = WeakRef<GameObject>(drag);
    data_.pressed = press_;
    deliver(press, PointerHandler::Down, [&](PointerHandler& h) { h.onPointerDown(data_); });
    deliver(drag_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.onInitializeDrag(data_); });
}

void EventSystem::move(const PointerState& p) {
    // Keeps the hit found at the press; moving does not raycast again.
    fill(p, data_.hit.get());
    GameObject* drag = drag_.get();
    if (drag && !dragging_) {
        // Measured from the press point, not from the last frame, so slow movement adds up to the
        // threshold.
        float moved = Vector2::distance(p.position, p.pressPosition);
        if (anyAtOnce(drag) || moved >= PointerHandler::kDragThreshold) {
            dragging_ = true;
            data_.dragging = true;
            deliver(drag, PointerHandler::Drag, [&](PointerHandler& h) { h.onBeginDrag(data_); });
            // When one object takes both press and drag, the press is kept, and a release over it
            // can still click after dragging.
            GameObject* press = press_.get();
            if (press && press != drag) {  // the drag takes the touch over: no click
                deliver(press, PointerHandler::Up, [&](PointerHandler& h) { h.onPointerUp(data_); });
                press_.reset();
                data_.pressed.reset();
                eligibleForClick_ = false;
            }
        }
    }
    // Also runs in the frame the drag begins, right after onBeginDrag, unless a handler there
    // reset the press.
    if (dragging_) deliver(drag_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.onDrag(data_); });
}

void EventSystem::up(const PointerState& p) {
    GameObject* hit = topmostAt(p.position);
    fill(p, hit);
    GameObject* press = press_.get();
    if (press) {
        deliver(press, PointerHandler::Up, [&](PointerHandler& h) { h.onPointerUp(data_); });
        GameObject* clickTarget = handlerFor(hit, PointerHandler::Click);
        // The release must lead to the object that was pressed; sliding off and back on still
        // clicks. press_ is read again because an onPointerUp handler may have destroyed the
        // object.
        if (eligibleForClick_ && clickTarget == press && press_.get()) {
            // Recorded before delivery, so click handlers already see this click in lastClicked
            // and clickCount.
            lastClicked_ = WeakRef<GameObject>(press);
            ++clicks_;
            deliver(press, PointerHandler::Click, [&](PointerHandler& h) { h.onClick(data_); });
        }
    }
    if (dragging_) deliver(drag_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.onEndDrag(data_); });
    reset();
}

void EventSystem::endPress() {
    // Passes data_ as the last event left it, since the new press has not been filled in yet.
    deliver(press_.get(), PointerHandler::Up, [&](PointerHandler& h) { h.onPointerUp(data_); });
    if (dragging_) deliver(drag_.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.onEndDrag(data_); });
    reset();
}

// The selection, the last clicked object and the click count outlive the press; data_ is rebuilt
// by the next down.
void EventSystem::reset() {
    active_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    press_.reset();
    drag_.reset();
}

}  // namespace engine
