/*
 * Both closes leave the stack and hide the object without firing the "Close" trigger.
 */
#include "framework/halcyx/UIPopupPanel.h"

#include "engine/GameObject.h"

namespace Net::Orvane::Halcyx {

bool UIPopupPanel::Close() {
    PopupClose();
    // Hiding comes after the OnPopupClosed listeners have run.
    gameObject().setActive(false);
    return true;
}

bool UIPopupPanel::CloseImmediately() {
    PopupClose();
    gameObject().setActive(false);
    return true;
}

}  // namespace Net::Orvane::Halcyx
