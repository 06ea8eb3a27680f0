/*
 * Keeps one dimming layer under the topmost open pop-up that shares its parent. Creation and the
 * two pop-up events run Follow, which sets only the sibling place and the fade target; update then
 * moves shown_ towards that target, and Apply writes it to the canvas group.
 */
#include "framework/halcyx/PopupBackdrop.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "framework/halcyx/UIPopup.h"

namespace Net::Orvane::Halcyx {

void PopupBackdrop::onCreate() {
    // The tokens are kept for onDestroy: the listeners capture `this` and must not outlive it.
    opened_ = UIPopup::OnPopupOpened.add([this](UIPopup*) { Follow(); });
    closed_ = UIPopup::OnPopupClosed.add([this](UIPopup*) { Follow(); });
    if (auto* g = gameObject().getComponent<engine::Graphic>()) g->setRaycastTarget(false);
    Follow();
    Apply();
}

void PopupBackdrop::onDestroy() {
    UIPopup::OnPopupOpened.remove(opened_);
    UIPopup::OnPopupClosed.remove(closed_);
}

UIPopup* PopupBackdrop::TopSibling() const {
    const engine::GameObject* parent = gameObject().parent();
    for (UIPopup* p : UIPopup::LastPopupStack.TopToBottom())
        if (p->gameObject().parent() == parent && p->gameObject().activeInHierarchy() && &p->gameObject() != &gameObject())
            return p;
    return nullptr;
}

void PopupBackdrop::Follow() {
    UIPopup* top = TopSibling();
    wanted_ = top != nullptr;
    if (!top) return;
    engine::GameObject& self = gameObject();
    const int mine = self.siblingIndex(), theirs = top->gameObject().siblingIndex();
    // Moving up from below shifts the pop-up down by one: with mine 1 and theirs 4, the pop-up
    // slides to 3, so the layer takes 3. Moving down from 5 to theirs 2 pushes the pop-up to 3.
    if (mine < theirs)
        self.setSiblingIndex(theirs - 1);
    else
        self.setSiblingIndex(theirs);
}

void PopupBackdrop::update() {
    // A frame of 0.045 s moves the fade by 0.25.
    const float step = kFadeSeconds > 0.0f ? engine::Time::unscaledDeltaTime() / kFadeSeconds : 1.0f;
    shown_ = std::clamp(shown_ + (wanted_ ? step : -step), 0.0f, 1.0f);
    Apply();
}

void PopupBackdrop::Apply() {
    auto* group = gameObject().getComponent<engine::CanvasGroup>();
    if (!group) group = &gameObject().addComponent<engine::CanvasGroup>();
    group->setAlpha(shown_ * Opacity);
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
}

}  // namespace Net::Orvane::Halcyx
