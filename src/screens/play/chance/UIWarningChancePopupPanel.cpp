/*
 * Freezes play while the pop-up is open and gives back the earlier time scale when it goes. Open
 * saves the scale once per showing, and both ways out, Close and onDisable, test and clear the
 * same open flag, so the scale is restored once.
 */
#include "screens/play/chance/UIWarningChancePopupPanel.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "play/controller/GameManager.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"

namespace Trelix6 {

void UIWarningChancePopupPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    if (auto* yes = ScreenFields::Component<engine::Button>(gameObject(), "YesBtn")) {
        yes->onClick().removeAllListeners();
        yes->onClick().addListener([this] { Close(); });
    }
}

void UIWarningChancePopupPanel::Open() {
    UIPopupPanel::Open();
    // Without a manager the image keeps its style; a ball without a sprite path falls back to the
    // first one.
    if (GameManager* gm = GameManager::Instance())
        if (auto* image = ScreenFields::Component<engine::Image>(gameObject(), "BallSpriteImg"))
            image->setStyleId(gm->SelectedBallData().SpritePath.value_or("Ball/ball_001"));
    // Opened again while open: the scale to restore is still the one from before.
    if (!isOpen_) _storedTimeScale = engine::Time::timeScale();
    isOpen_ = true;
    engine::Time::setTimeScale(0.0f);
}

bool UIWarningChancePopupPanel::Close() {
    // Closed already: the stored time scale belongs to that opening.
    if (!isOpen_) return true;
    // Cleared before the base class hides the panel, so an onDisable caused by that finds nothing
    // left to do.
    isOpen_ = false;
    UIPopupPanel::Close();
    engine::Time::setTimeScale(_storedTimeScale);
    if (GameManager* gm = GameManager::Instance()) gm->SetImpactBallState(true);
    if (ports_->Field)
        if (engine::GameObject* hud = ports_->Field("TheUIGameMainPanel"))
            if (auto* panel = hud->getComponent<UIGameMainPanel>()) panel->ResetShowWarningGiftBox();
    return true;
}

// Restores time but, unlike Close, neither arms the impact ball nor resets the gift box.
void UIWarningChancePopupPanel::onDisable() {
    if (!isOpen_) return;
    isOpen_ = false;
    PopupClose();
    engine::Time::setTimeScale(_storedTimeScale);
}

}  // namespace Trelix6
