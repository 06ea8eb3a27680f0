/*
 * Gives a list row a panel's opening and closing, and passes the row's data index to the handler
 * on refresh.
 */
#include "framework/halcyx/UICellViewPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace Net::Orvane::Halcyx {

void UICellViewPanel::onCreate() {
    // Must precede OnCreate, which may call Open and so fire a trigger on this animator.
    RootAnimator = gameObject().getComponent<engine::Animator>();
    OnCreate();
}

void UICellViewPanel::RefreshCellView() {
    if (OnRefreshCellViewHandler) OnRefreshCellViewHandler(dataIndex());
}

void UICellViewPanel::OnCreate() {
    if (IsAwakeOpen) Open();
}

void UICellViewPanel::Open() {
    OpenedTime = engine::Time::time();
    FireRootTrigger("Open");
}

bool UICellViewPanel::Close() {
    FireRootTrigger("Close");
    return true;
}

}  // namespace Net::Orvane::Halcyx
