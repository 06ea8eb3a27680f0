#pragma once

#include <cstdint>

#include "engine/ui/PointerHandler.h"
#include "framework/halcyx/UIPopupPanel.h"

namespace engine {
class LineRenderer;
}

namespace Trelix6 {

class BallDragController;

// The aiming tutorial of the first stage: a guide line from the launcher that swings with
// the pop-up's pointer, and a touch area over the board whose press and release go on to
// the board's drag controller, so the tutorial shot is a real shot.
class UIGameIntroHelpPanel : public Net::Orvane::Halcyx::UIPopupPanel, public engine::PointerHandler {
public:
    static constexpr const char* kTypeName = "UIGameIntroHelpPanel";
    static constexpr int kPageCount = 1;
    static constexpr float kSwingDegrees = 30.0f;
    static constexpr float kSwingPeriod = 2.4f;
    static constexpr float kHelpLineLength = 6.0f;

    void Open() override;
    bool Close() override;
    // The press on the touch area: the drag begins and the guide gives way to the aim.
    void OnClickNextBtn();
    // The release: the drag controller fires, and the tutorial closes.
    void OnEventPointerUp();

    std::int32_t Index() const { return index_; }
    // The drag controller's guide line, made on first use when the board has none.
    static engine::LineRenderer* HelpLine(BallDragController& drag);
    static void SetHelpLineShown(bool shown);

    unsigned pointerEvents() const override { return Down | Up; }
    void onPointerDown(const engine::PointerEventData&) override { OnClickNextBtn(); }
    void onPointerUp(const engine::PointerEventData&) override { OnEventPointerUp(); }
    void lateUpdate() override;

private:
    static BallDragController* dragController();
    void updatePages();

    std::int32_t index_ = 0;
    bool released_ = false;
};

}  // namespace Trelix6
