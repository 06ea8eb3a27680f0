/*
 * Tracks whether a widget is pressed and derives its tint from that and from whether it can be
 * used, which is worked out afresh on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::stateFor(gameObject()).interactable;
}

Color Selectable::stateTint() const {
    if (!isInteractable()) return {0.784f, 0.784f, 0.784f, 0.5f};
    if (pressed_) return {0.784f, 0.784f, 0.784f, 1.0f};
    return Color::white();
}

void Selectable::onPointerDown(const PointerEventData&) {
    if (!isInteractable()) return;
    pressed_ = true;
    if (Engine* e = Engine::current()) e->eventSystem().setSelected(&gameObject());
}

// Clears the press without checking isInteractable, so a widget disabled while held does not stay
// pressed.
void Selectable::onPointerUp(const PointerEventData&) { pressed_ = false; }

}  // namespace engine
