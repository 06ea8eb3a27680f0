#pragma once

#include "app/ports/IAdService.h"

namespace Trelix6 {

// No ad SDK: nothing is ever ready or showing.
class NoAdService : public IAdService {
public:
    void Init() override;
    bool IsShowable() override { return false; }
    bool IsInterstitialReady() override { return false; }
    void ShowInterstitial(std::function<void()> onClose) override;
    bool IsInterstitialShowing() override { return false; }
    bool IsRewardedShowing() override { return false; }
};

}  // namespace Trelix6
