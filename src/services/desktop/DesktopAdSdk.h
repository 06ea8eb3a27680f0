#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "services/ads/AdSdk.h"
#include "services/desktop/AdOverlay.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Net::Orvane::Service {

// The desktop's ad SDK. It starts 0.5 s after it is asked and loads an ad in 1 s. A shown
// ad is the in-window overlay; while it is up the game is suspended and paused, as a phone
// app behind a full-screen ad. The banner is a grey strip at the top.
//   Auto      the overlay closes itself when its countdown ends (the reward is paid)
//   Manual    the overlay waits for Close (paid) or Skip (not paid)
//   None      every load fails: no ad is ever ready
//   FailInit  the start fails
class DesktopAdSdk : public IAdSdk {
public:
    enum class Mode { Auto, Manual, None, FailInit };
    static constexpr float kInitSeconds = 0.5f;
    static constexpr float kLoadSeconds = 1.0f;
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kBannerHeightDp = 50.0f;

    static std::optional<Mode> ModeOf(const std::string& name);

    DesktopAdSdk(Mode mode, engine::Engine& engine);
    ~DesktopAdSdk() override;

    // Once per frame with the real frame time, suspended frames included.
    void Tick(float realDt);

    AdOverlay& Overlay() { return overlay_; }
    bool IsShowingAd() const { return showing_.has_value(); }
    // Ends the shown ad as the overlay's buttons do.
    void PressClose();
    void PressSkip();

    void SetListener(IAdSdkListener* listener) override { listener_ = listener; }
    void SetVerboseLogging(bool) override {}
    void SetCreativeDebuggerEnabled(bool) override {}
    void SetHasUserConsent(bool) override {}
    void SetDoNotSell(bool) override {}
    void SetDataProcessingOptions(const std::vector<std::string>&) override {}
    void Initialize() override;
    bool IsReady(AdKind kind, const std::string& unit) override;
    void Load(AdKind kind, const std::string& unit) override;
    void Show(AdKind kind, const std::string& unit) override;
    void CreateBanner(const std::string& unit) override;
    void StartBannerAutoRefresh(const std::string&) override {}
    void StopBannerAutoRefresh(const std::string&) override {}
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    float AdaptiveBannerHeight(float) override { return kBannerHeightDp; }
    ConsentGeography ConsentFlowUserGeography() override { return ConsentGeography::Other; }
    void ShowConsentFlow(std::function<void(std::optional<std::string>)> done) override;

private:
    struct PendingLoad {
        AdKind kind;
        std::string unit;
        float remaining;
    };
    struct Showing {
        AdKind kind;
        std::string unit;
    };
    void End(bool rewarded);

    Mode mode_;
    engine::Engine& engine_;
    IAdSdkListener* listener_ = nullptr;
    float initRemaining_ = -1.0f;
    std::vector<PendingLoad> loads_;
    std::map<std::string, bool> ready_;
    std::optional<Showing> showing_;
    AdOverlay overlay_;
    engine::WeakRef<engine::GameObject> banner_;
};

}  // namespace Net::Orvane::Service
