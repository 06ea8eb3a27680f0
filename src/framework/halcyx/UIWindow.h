#pragma once

#include "engine/Object.h"
#include "engine/anim/Animator.h"

namespace Net::Orvane::Halcyx {

// What every screen element offers: the animator that plays its open and close
// animations, when it was last opened, its one-time set-up, and show / hide.
// (OnCreate is the window's own set-up, distinct from the engine's onCreate hook that
// runs it.)
class UIWindow {
public:
    virtual ~UIWindow() = default;

    engine::WeakRef<engine::Animator> RootAnimator;  // may be empty
    float OpenedTime = 0.0f;                         // game time of the last Open

    virtual void OnCreate() = 0;
    virtual void Open() = 0;
    // False when the window refuses to close and stays open.
    virtual bool Close() = 0;

protected:
    // Fires `trigger` on the root animator, when there is one.
    void FireRootTrigger(const char* trigger) {
        if (engine::Animator* a = RootAnimator.get()) a->setTrigger(trigger);
    }
};

}  // namespace Net::Orvane::Halcyx
