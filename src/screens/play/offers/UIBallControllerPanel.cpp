/*
 * Turns a press into two effects: the aim guide is switched on by a delayed call, and the
 * intro-help callback runs at once if its line is showing.
 */
#include "screens/play/offers/UIBallControllerPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"

namespace Trelix6 {

BallDragController* UIBallControllerPanel::dragController() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->Context().Scene.TheBallDragController.get() : nullptr;
}

void UIBallControllerPanel::OnPointerDown(const engine::PointerEventData&) {
    // Tested before the flag is set below, so a second press while one is held queues no further
    // call, though it can still reach the intro-help callback.
    if (!IsPointerDown) {
        // A release seen before this call comes has switched the guide off for good.
        engine::Engine::get().delayCall(0.0f, [this] {
            if (!IsPointerDown) return;
            if (BallDragController* drag = dragController()) drag->EnableDotLine(true);
        }, life());
    }
    IsPointerDown = true;
    BallDragController* drag = dragController();
    engine::LineRenderer* help = drag ? drag->IntroHelpLineRenderer.get() : nullptr;
    if (help && help->gameObject().activeInHierarchy() && OnPressDuringIntroHelp) OnPressDuringIntroHelp();
}

}  // namespace Trelix6
