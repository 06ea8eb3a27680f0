#pragma once

#include <functional>

#include "engine/ui/PointerHandler.h"
#include "framework/halcyx/UIPanel.h"

namespace Trelix6 {

class BallDragController;

// The touch catcher laid over the aim slider: it notices the finger going down, switches
// the aim guide on (next frame) and holds IsPointerDown until the heads-up panel fires the
// shot at the release. The slider under it still takes the drag.
class UIBallControllerPanel : public Net::Orvane::Halcyx::UIPanel, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "UIBallControllerPanel";

    bool IsPointerDown = false;
    // Runs at a press while the first-stage aiming guide shows (the tutorial gives way).
    std::function<void()> OnPressDuringIntroHelp;

    void OnPointerDown(const engine::PointerEventData& eventData);
    void Reset() { IsPointerDown = false; }

    unsigned pointerEvents() const override { return Down; }
    void onPointerDown(const engine::PointerEventData& e) override { OnPointerDown(e); }

private:
    static BallDragController* dragController();
};

}  // namespace Trelix6
