/*
 * Opens and closes a panel by firing triggers on its animator.
 */
#include "framework/halcyx/UIPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Net::Orvane::Halcyx {

void UIPanel::onCreate() {
    // Set before OnCreate, because an immediate Open would otherwise find no animator to trigger.
    RootAnimator = gameObject().getComponent<engine::Animator>();
    OnCreate();
}

void UIPanel::OnCreate() {
    if (IsAwakeOpen) Open();
}

void UIPanel::Open() {
    OpenedTime = engine::Time::time();
    FireRootTrigger("Open");
}

bool UIPanel::Close() {
    FireRootTrigger("Close");
    return true;
}

}  // namespace Net::Orvane::Halcyx
