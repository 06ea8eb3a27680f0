/*
 * Hands the effect id of an animation event to the shared sound manager.
 */
#include "framework/sound/SoundEventController.h"

#include "framework/sound/SoundManager.h"

namespace Net::Orvane::Halcyx {

void SoundEventController::OnEventSFX(int sndID) {
    if (enabled()) SoundManager::Instance().PlaySFX(sndID, 1.0f);
}

}  // namespace Net::Orvane::Halcyx
