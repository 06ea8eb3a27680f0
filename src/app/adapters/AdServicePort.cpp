/*
 * Forwards the flow's ad calls to slot 0 of the ad manager's rewarded and interstitial lists and
 * keeps no state of its own. Apart from Init, each call asks HasInstance first, so a query answers
 * false while there is no manager.
 */
#include "app/adapters/AdServicePort.h"

#include "services/ads/ADManager.h"

namespace Trelix6 {

using Net::Orvane::Service::ADManager;

void AdServicePort::Init() { ADManager::Instance().Init(); }

bool AdServicePort::IsShowable() {
    return ADManager::HasInstance() && ADManager::Instance().TheRewardVideoAdStructs[0].IsShowable();
}

bool AdServicePort::IsInterstitialReady() {
    return ADManager::HasInstance() && ADManager::Instance().TheInterstitialADStructs[0].IsShowable();
}

void AdServicePort::ShowInterstitial(std::function<void()> onClose) {
    if (!ADManager::HasInstance()) {
        if (onClose) onClose();
        return;
    }
    auto& slot = ADManager::Instance().TheInterstitialADStructs[0];
    // `onClose` is not moved into Show, because a false return means it has to be run here.
    if (!slot.Show(onClose) && onClose) onClose();
}

bool AdServicePort::IsInterstitialShowing() {
    return ADManager::HasInstance() && ADManager::Instance().TheInterstitialADStructs[0].IsShowing;
}

bool AdServicePort::IsRewardedShowing() {
    return ADManager::HasInstance() && ADManager::Instance().TheRewardVideoAdStructs[0].IsShowing;
}

}  // namespace Trelix6
