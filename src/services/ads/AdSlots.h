#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace Net::Orvane::Service {

class ADManager;

enum class RewardVideoAdStructType : std::int32_t { QZ_GAME_REWARD = 0 };
enum class InterstitialADStructType : std::int32_t { INTERSTITIAL_BACK = 0 };
enum class BannerViewADStructType : std::int32_t { BANNER = 0 };

// The rewarded slot: show with click, then exactly one of success or fail.
struct RewardVideoAdStruct {
    std::string kUnitID;
    std::int32_t StructID = 0;
    bool IsShowing = false;
    std::function<void(bool)> OnRewardVideoAdClose;
    bool IsRequesting = false;
    // Written on the SDK's thread, read and cleared on the main thread.
    std::atomic<bool> RewardSuccess{false};
    ADManager* ADManagerInst = nullptr;

    bool IsShowable() const;
    // False (and no callback ever) when no ad is ready or one is showing already.
    bool CheckNShow(std::function<void()> clickHandler, std::function<void()> successHandler,
                    std::function<void()> failHandler);
    void Show();
};

// The interstitial slot: the caller sets OnInterstitialClose, then calls Show().
struct InterstitialADStruct {
    std::string kUnitID;
    std::int32_t StructID = 0;
    bool IsShowing = false;
    bool IsRequesting = false;
    std::function<void()> OnInterstitialClose;
    ADManager* ADManagerInst = nullptr;

    bool IsShowable() const;
    // False while this slot is showing (nothing is called then); otherwise the close
    // callback runs after the ad, or from the main-thread queue when none is ready.
    bool Show();
    // Sets the close callback and shows, unless the slot is showing: then the first
    // caller's callback stays and this returns false.
    bool Show(std::function<void()> onClose);
};

// The banner slot. Visibility asked before the banner exists is applied once it does.
struct BannerViewStruct {
    std::string kUnitID;
    std::int32_t StructID = 0;
    ADManager* ADManagerInst = nullptr;
    bool Created = false;
    bool WantVisible = false;

    void Show();
    void Hide();
};

}  // namespace Net::Orvane::Service
