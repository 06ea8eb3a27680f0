#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Color.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Base of the widgets the player works: buttons, toggles, sliders, scrollbars. A widget
// is interactable when its own switch is on, the canvas groups above allow interaction and
// it is active and enabled. Pressing an interactable widget selects it in the event system.
class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    // Colour multiplier for the widget's own graphic: dimmed when not interactable, darker
    // while pressed.
    Color stateTint() const;

    void onPointerDown(const PointerEventData& e) override;
    void onPointerUp(const PointerEventData& e) override;
    void onDisable() override { pressed_ = false; }

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
