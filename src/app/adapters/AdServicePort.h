#pragma once

#include "app/ports/IAdService.h"

namespace Trelix6 {

// The application flow's view of the ad service.
class AdServicePort : public IAdService {
public:
    void Init() override;
    bool IsShowable() override;
    bool IsInterstitialReady() override;
    // A show refused because one is up runs `onClose` at once, as when no ad is shown.
    void ShowInterstitial(std::function<void()> onClose) override;
    bool IsInterstitialShowing() override;
    bool IsRewardedShowing() override;
};

}  // namespace Trelix6
