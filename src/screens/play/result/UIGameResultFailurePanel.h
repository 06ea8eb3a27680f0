#pragma once

#include <cstdint>

#include "screens/play/result/UIGameResultPopupPanel.h"

namespace Trelix6 {

// After a Normal stage is lost: retry, retry with a boost after a rewarded ad, the way home,
// and the parade track offered on top while parade days remain.
class UIGameResultFailurePanel : public UIGameResultPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameResultFailurePanel";
    static constexpr int kOpenSound = 7;

    using UIGameResultPopupPanel::UIGameResultPopupPanel;

    void OnCreate() override;
    void Open() override;
    void OnClickRetryBtn();
    void OnClickRetryITM2Btn();
    bool Close() override;

    // The parade rows of the reward table.
    static std::int32_t ParadeRowCount();

private:
    bool retryHandled_ = false;
};

}  // namespace Trelix6
