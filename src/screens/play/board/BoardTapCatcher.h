#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/base/Vector2.h"
#include "engine/ui/PointerHandler.h"

namespace Trelix6 {

// Passes clicks on the board's touch area on, in reference pixels; it sits beside the drag
// controller, which takes the presses and releases of the same area.
class BoardTapCatcher : public engine::Behaviour, public engine::PointerHandler {
public:
    std::function<void(engine::Vector2 referencePx)> OnTap;

    unsigned pointerEvents() const override { return Click; }
    void onClick(const engine::PointerEventData& e) override {
        if (OnTap) OnTap(e.position);
    }
};

}  // namespace Trelix6
