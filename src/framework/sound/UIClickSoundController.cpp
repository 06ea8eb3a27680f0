/*
 * Plays the chosen effect for a click, provided the Selectable on the same object would accept it.
 */
#include "framework/sound/UIClickSoundController.h"

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/sound/SoundManager.h"

namespace Net::Orvane::Halcyx {

void UIClickSoundController::onClick(const engine::PointerEventData&) {
    // The flag also remembers a failed lookup, so an object without a control is searched once.
    if (!_looked) {
        _selectable = gameObject().getComponent<engine::Selectable>();
        _looked = true;
    }
    engine::Selectable* control = _selectable.get();
    if (control && control->interactable() && control->enabled())
        SoundManager::Instance().PlaySFX(AudioIndex, 1.0f);
}

}  // namespace Net::Orvane::Halcyx
