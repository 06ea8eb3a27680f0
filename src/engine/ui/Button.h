#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// A push button: its listeners run when a press is released over it while it is
// interactable.
class Button : public Selectable {
public:
    UiEvent<>& onClick() { return onClick_; }
    // Runs the listeners as a click would, when interactable; false otherwise.
    bool press();

    void onClick(const PointerEventData& e) override;

private:
    UiEvent<> onClick_;
};

}  // namespace engine
