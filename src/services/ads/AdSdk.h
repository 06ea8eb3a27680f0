#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Net::Orvane::Service {

enum class AdKind { Rewarded, Interstitial, Banner };
enum class ConsentGeography { Unknown, Gdpr, Other };

// What the SDK tells about one shown ad.
struct AdInfo {
    std::string AdUnitIdentifier;
    std::string NetworkName;
    std::string Placement;
    std::string AdFormat;
    double Revenue = 0.0;
};

struct AdError {
    std::string Message;
    std::string WaterfallDescription;
};

// The SDK's reports. They may arrive on any thread.
class IAdSdkListener {
public:
    virtual ~IAdSdkListener() = default;
    virtual void OnSdkInitialized(bool success) = 0;
    virtual void OnAdLoaded(AdKind kind, const std::string& unit) = 0;
    virtual void OnAdLoadFailed(AdKind kind, const std::string& unit, const AdError& error) = 0;
    virtual void OnAdDisplayed(AdKind kind, const std::string& unit) = 0;
    virtual void OnAdDisplayFailed(AdKind kind, const std::string& unit, const AdError& error) = 0;
    virtual void OnAdClicked(AdKind kind, const std::string& unit) = 0;
    virtual void OnAdRevenuePaid(AdKind kind, const std::string& unit, const AdInfo& info) = 0;
    virtual void OnAdReviewCreativeIdGenerated(AdKind kind, const std::string& unit, const std::string& id) = 0;
    virtual void OnRewardReceived(const std::string& unit) = 0;
    virtual void OnAdHidden(AdKind kind, const std::string& unit) = 0;
    virtual void OnBannerExpanded(const std::string& unit) = 0;
    virtual void OnBannerCollapsed(const std::string& unit) = 0;
};

// The ad mediation SDK as the ad service uses it.
class IAdSdk {
public:
    virtual ~IAdSdk() = default;
    // One listener at a time; setting it again replaces the earlier one.
    virtual void SetListener(IAdSdkListener* listener) = 0;

    virtual void SetVerboseLogging(bool on) = 0;
    virtual void SetCreativeDebuggerEnabled(bool on) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetDoNotSell(bool doNotSell) = 0;
    virtual void SetDataProcessingOptions(const std::vector<std::string>& options) = 0;
    virtual void Initialize() = 0;

    virtual bool IsReady(AdKind kind, const std::string& unit) = 0;
    virtual void Load(AdKind kind, const std::string& unit) = 0;
    virtual void Show(AdKind kind, const std::string& unit) = 0;

    // The banner sits at the top centre of the screen.
    virtual void CreateBanner(const std::string& unit) = 0;
    virtual void StartBannerAutoRefresh(const std::string& unit) = 0;
    virtual void StopBannerAutoRefresh(const std::string& unit) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    // In density-independent units, for a width (-1: the screen's full width).
    virtual float AdaptiveBannerHeight(float width) = 0;

    virtual ConsentGeography ConsentFlowUserGeography() = 0;
    // `done` gets the flow's error, or nothing on success.
    virtual void ShowConsentFlow(std::function<void(std::optional<std::string> error)> done) = 0;
};

}  // namespace Net::Orvane::Service
