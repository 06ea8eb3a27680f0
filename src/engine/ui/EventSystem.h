#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/base/Vector2.h"
#include "engine/ui/CanvasScan.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Engine;
class GameObject;
class Graphic;
struct PointerState;

// A widget under a point, as the raycasters see it.
struct RaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
};

// Routes touch 0 to the widgets, once per frame in the input phase (see PointerHandler
// for who gets what). A widget takes touches when it is a raycast-target graphic under an
// enabled canvas whose raycaster is enabled, the canvas groups above it block raycasts,
// no mask clips it away there, and nothing is drawn above it at that point.
// The selected object is the interactable widget pressed last; a press on anything that is
// not a widget clears it.
class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // The input-phase step.
    void process();

    // Topmost first.
    void raycastAll(Vector2 referencePx, std::vector<RaycastHit>& out) const;
    GameObject* topmostAt(Vector2 referencePx) const;
    // The object that a press on `hit` reaches for these events (it or a parent), or null.
    static GameObject* handlerFor(GameObject* hit, unsigned events);

    GameObject* currentSelected() const { return selected_.get(); }
    void setSelected(GameObject* go) { selected_ = WeakRef<GameObject>(go); }
    GameObject* pressedObject() const { return press_.get(); }
    GameObject* dragObject() const { return dragging_ ? drag_.get() : nullptr; }
    GameObject* lastClicked() const { return lastClicked_.get(); }
    // Clicks delivered since the engine started.
    long long clickCount() const { return clicks_; }
    // Forgets the current press without telling anyone (scene resets).
    void reset();

private:
    void down(const PointerState& p);
    void move(const PointerState& p);
    void up(const PointerState& p);
    void endPress();
    void fill(const PointerState& p, GameObject* hit);

    Engine& engine_;
    PointerEventData data_;
    WeakRef<GameObject> press_;
    WeakRef<GameObject> drag_;
    WeakRef<GameObject> selected_;
    WeakRef<GameObject> lastClicked_;
    bool active_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    long long clicks_ = 0;
};

}  // namespace engine
