/*
 * Declares the ad manager, which owns the ad slots and sits between them and the SDK. Screens call
 * the slots directly; the slots reach the SDK through their ADManagerInst pointer, and the SDK
 * reports back through the privately inherited listener interface. Slot state, queues and
 * LoadingCount belong to the main thread and carry no lock; the rewarded slot's atomic flag is the
 * exception. The static functions use only the configured context and need no instance.
 */
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "services/ads/ADManagerContext.h"
#include "services/ads/AdSlots.h"

namespace engine {
class Engine;
}

namespace Net::Orvane::Service {

// The one door to the ad mediation SDK: a rewarded, an interstitial and a banner slot, the
// load queues polled every 2 s of real time, revenue reports and the consent flow.
class ADManager : public engine::Behaviour, private IAdSdkListener {
public:
    static constexpr const char* kObjectName = "ADManager";
    static constexpr const char* kRewardedUnitID = "4be1c2d9a07f3e65";
    static constexpr const char* kInterstitialUnitID = "9d03f6a1c5b2e847";
    static constexpr const char* kBannerUnitID = "e25a8c7d41f09b36";
    static constexpr const char* kMediationPlatform = "trelix-mediation";
    static constexpr const char* kCurrency = "USD";
    static constexpr const char* kImpressionEvent = "ad_impression";
    static constexpr float kLoadPollSeconds = 2.0f;

    // Replaces the whole context. Call it before the first Instance(), since a manager that starts
    // without an SDK does not try again.
    static void Configure(ADManagerContext context);
    static ADManager& Instance();
    static bool HasInstance();
    static void ResetForTests();

    // Empty on purpose of use: calling it through Instance() is enough to have the manager
    // created.
    void Init() {}

    static std::int32_t CalculateBannerHeight();
    // H pixels, D dpi, C canvas units, A the adaptive height in density-independent units.
    static std::int32_t CalculateBannerHeight(std::int32_t screenHeight, float dpi, float canvasHeight,
                                              float adaptiveHeight);
    static void LoadAndShowCmpFlow(std::function<void(std::optional<std::string> error)> onComplete);
    static ConsentGeography ConsentFlowUserGeography();

    // Slots stay at fixed addresses inside the manager, so routines and delayed calls may hold
    // pointers to them while it lives. A slot's StructID is its index here.
    std::array<RewardVideoAdStruct, 1> TheRewardVideoAdStructs;
    std::array<InterstitialADStruct, 1> TheInterstitialADStructs;
    std::array<BannerViewStruct, 1> TheBannerViewStructs;
    // Ids of slots waiting to load, oldest first. Empty optionals until the SDK has initialised
    // successfully.
    std::optional<std::deque<std::int32_t>> RewardVideoAdLoadQueue;
    std::optional<std::deque<std::int32_t>> InterstitialAdLoadQueue;
    // True once initialisation was attempted, even without an SDK.
    bool IsInit = false;
    // Loads in flight over both kinds; the poll requests nothing while it is above zero.
    std::int32_t LoadingCount = 0;

    ADManager();
    ~ADManager() override;
    void onCreate() override;

    IAdSdk* Sdk() const;
    // Every scheduled check of the load poll, for tests: the real time of each.
    std::int32_t LoadPollChecks() const { return pollChecks_; }

private:
    // The slots need engine_ to deliver a callback later when no ad is ready.
    friend struct RewardVideoAdStruct;
    friend struct InterstitialADStruct;

    void StartInitialisation();
    void HandleInitialized(bool success);
    engine::Routine SetUpBanner(BannerViewStruct* slot);
    engine::Routine checkRequesting();
    void RequestAd(AdKind kind, std::int32_t id);
    void QueueLoad(AdKind kind, std::int32_t id);
    void QueueLoadNextFrame(AdKind kind, std::int32_t id);
    void Post(std::function<void()> action);

    RewardVideoAdStruct* RewardedOf(const std::string& unit);
    InterstitialADStruct* InterstitialOf(const std::string& unit);

    // Takes the slot's own flag by reference, so the count and the flag change together.
    void LoadEnded(bool& isRequesting);
    void OnRewardedHidden(RewardVideoAdStruct& slot);
    void OnRewardedDisplayFailed(RewardVideoAdStruct& slot);
    void OnInterstitialHidden(InterstitialADStruct& slot);
    void OnInterstitialDisplayFailed(InterstitialADStruct& slot);

    // IAdSdkListener
    void OnSdkInitialized(bool success) override;
    void OnAdLoaded(AdKind kind, const std::string& unit) override;
    void OnAdLoadFailed(AdKind kind, const std::string& unit, const AdError& error) override;
    void OnAdDisplayed(AdKind, const std::string&) override {}
    void OnAdDisplayFailed(AdKind kind, const std::string& unit, const AdError& error) override;
    void OnAdClicked(AdKind, const std::string&) override {}
    void OnAdRevenuePaid(AdKind kind, const std::string& unit, const AdInfo& info) override;
    void OnAdReviewCreativeIdGenerated(AdKind, const std::string&, const std::string&) override {}
    void OnRewardReceived(const std::string& unit) override;
    void OnAdHidden(AdKind kind, const std::string& unit) override;
    void OnBannerExpanded(const std::string&) override {}
    void OnBannerCollapsed(const std::string&) override {}

    // Null until onCreate; Post drops its action while it is null.
    engine::Engine* engine_ = nullptr;
    // The thread that ran onCreate, compared in OnSdkInitialized to choose between handling at
    // once and posting.
    std::thread::id mainThread_;
    bool initHandled_ = false;
    // True once queues and slot back pointers are set up; reports about ads find no slot before
    // that.
    bool slotsLive_ = false;
    std::int32_t pollChecks_ = 0;
};

}  // namespace Net::Orvane::Service
