#pragma once

#include "screens/play/rescue/UIGameRescueResultPopupPanel.h"

namespace Trelix6 {

// After a rescue level is lost: a retry of the same level or the way home, free gold for
// an ad and the parade link. The character shows when a brick reached the bottom row.
class UIGameRescueResultFailurePanel : public UIGameRescueResultPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameRescueResultFailurePanel";
    static constexpr int kAdKey = 7;
    static constexpr int kOpenSound = 7;

    using UIGameRescueResultPopupPanel::UIGameRescueResultPopupPanel;

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickRetryBtn();

private:
    bool _needRetry = false;
};

}  // namespace Trelix6
