#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Selectable;
}

namespace Net::Orvane::Halcyx {

// Plays an effect when the control on its object is clicked while that control is
// interactable (its own switch) and enabled.
class UIClickSoundController : public engine::Behaviour, public engine::PointerHandler {
public:
    int AudioIndex = 0;

    unsigned pointerEvents() const override { return Click; }
    void onClick(const engine::PointerEventData& e) override;

private:
    engine::WeakRef<engine::Selectable> _selectable;  // looked up on the first click
    bool _looked = false;
};

}  // namespace Net::Orvane::Halcyx
