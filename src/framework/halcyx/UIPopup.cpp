/*
 * Ties opening and closing to the shared stack and its two events. Open and PopupClose both change
 * the stack before raising their event, so listeners see the new order.
 */
#include "framework/halcyx/UIPopup.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "framework/halcyx/HalcyxHelper.h"

namespace Net::Orvane::Halcyx {

void UIPopup::ResetForTests() {
    OnPopupOpened.clear();
    OnPopupClosed.clear();
    LastPopupStack.Clear();
}

void UIPopup::onCreate() {
    RootAnimator = gameObject().getComponentInChildren<engine::Animator>();
    OnCreate();
}

void UIPopup::Open() {
    OpenedTime = engine::Time::time();
    FireRootTrigger("Open");
    // Keeps one entry per pop-up: with A, B on the stack, reopening A gives B, A.
    LastPopupStack.Remove(this);
    LastPopupStack.Push(this);
    OnPopupOpened.invoke(this);
    HalcyxHelper::PreventUIRaycastEventsDelay(kOpenInputBlockSeconds);
}

bool UIPopup::Close() {
    FireRootTrigger("Close");
    PopupClose();
    return true;
}

bool UIPopup::CloseImmediately() {
    PopupClose();
    return true;
}

void UIPopup::PopupClose() {
    // Only dead entries at the top are dropped; deeper ones wait until they surface.
    while (LastPopupStack.TopIsGone()) {
        engine::Log::error("while (null == lastPopup)");
        LastPopupStack.Pop();
    }
    // An empty stack passes silently, while a stack that lacks this pop-up logs an error.
    if (!LastPopupStack.Empty()) {
        if (LastPopupStack.Peek() == this)
            LastPopupStack.Pop();
        else if (!LastPopupStack.Remove(this))
            engine::Log::error("if(null != foundPopup)");
    }
    OnPopupClosed.invoke(this);
}

}  // namespace Net::Orvane::Halcyx
