#pragma once

#include <functional>

namespace Trelix6 {

// The ad service as the application flow uses it.
class IAdService {
public:
    virtual ~IAdService() = default;
    // Creates the service; its SDK then starts itself.
    virtual void Init() = 0;
    // A rewarded ad can be shown now.
    virtual bool IsShowable() = 0;
    virtual bool IsInterstitialReady() = 0;
    // Shows the interstitial; onClose runs once when it closes.
    virtual void ShowInterstitial(std::function<void()> onClose) = 0;
    virtual bool IsInterstitialShowing() = 0;
    virtual bool IsRewardedShowing() = 0;
};

}  // namespace Trelix6
