#pragma once

#include "framework/halcyx/UIPopup.h"

namespace Net::Orvane::Halcyx {

// The base every game pop-up derives from. Closing leaves the stack and hides the
// pop-up's object, ready to be opened again; neither close blocks input.
class UIPopupPanel : public UIPopup {
public:
    void OnCreate() override {}
    bool Close() override;
    bool CloseImmediately() override;
};

}  // namespace Net::Orvane::Halcyx
