#pragma once

#include "engine/Behaviour.h"
#include "engine/base/Event.h"
#include "framework/halcyx/PopupStack.h"
#include "framework/halcyx/UIWindow.h"

namespace Net::Orvane::Halcyx {

class UIPopup;

// Passes one pop-up to every listener, in the order they were added.
using PopupEvent = engine::Event<UIPopup*>;

// Base of every pop-up. Opening puts it on top of LastPopupStack (moving it there when it
// is already open), raises OnPopupOpened and blocks all user-interface input for 0.5 s of
// real time; every close runs PopupClose.
class UIPopup : public engine::Behaviour, public UIWindow {
public:
    static constexpr float kOpenInputBlockSeconds = 0.5f;

    // Process-wide; ResetForTests() empties them (tests, and nothing else).
    static inline PopupEvent OnPopupOpened;
    static inline PopupEvent OnPopupClosed;
    static inline PopupStack LastPopupStack;
    static void ResetForTests();

    void OnCreate() override {}
    void Open() override;
    // Fires "Close" and leaves the stack.
    bool Close() override;
    // Leaves the stack without an animation.
    virtual bool CloseImmediately();

    // Takes this pop-up off the stack and raises OnPopupClosed (always, also when it was not
    // on the stack).
    void PopupClose();

    // The creation step: the first animator on this object or below, then OnCreate.
    void onCreate() override;
};

}  // namespace Net::Orvane::Halcyx
