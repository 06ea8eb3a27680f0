/*
 * Runs a button's listeners for clicks and direct calls through one check.
 */
#include "engine/ui/Button.h"

namespace engine {

bool Button::press() {
    if (!isInteractable()) return false;
    onClick_.invoke();
    return true;
}

void Button::onClick(const PointerEventData&) { press(); }

}  // namespace engine
