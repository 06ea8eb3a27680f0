#pragma once

#include "engine/Behaviour.h"
#include "framework/halcyx/UIWindow.h"

namespace Net::Orvane::Halcyx {

// Base of screens and fixed panels. At creation it takes the animator on its own object
// and runs OnCreate, which opens the panel when IsAwakeOpen is set.
class UIPanel : public engine::Behaviour, public UIWindow {
public:
    bool IsAwakeOpen = false;

    void OnCreate() override;
    // Records the opening time and fires "Open".
    void Open() override;
    // Fires "Close" and accepts; the object stays active (hiding is the animation's or
    // the subclass's business).
    bool Close() override;

    void onCreate() override;
};

}  // namespace Net::Orvane::Halcyx
