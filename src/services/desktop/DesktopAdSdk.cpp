/*
 * Plays the part of an ad network with timers: a load counts down and becomes a ready flag for its
 * unit, and a shown ad is a countdown in the overlay. Tick drives these steps and reports to the
 * one listener, which may be unset. Show uses up the ready flag, fills showing_ and pauses the
 * engine; End undoes this before it tells the listener. While showing_ is filled, loads stand
 * still.
 */
#include "services/desktop/DesktopAdSdk.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "services/ads/ADManager.h"

namespace Net::Orvane::Service {

std::optional<DesktopAdSdk::Mode> DesktopAdSdk::ModeOf(const std::string& name) {
    if (name == "auto") return Mode::Auto;
    if (name == "manual") return Mode::Manual;
    if (name == "none") return Mode::None;
    if (name == "fail-init") return Mode::FailInit;
    return std::nullopt;
}

// Both overlay callbacks capture this, so the object must stay at one address for as long as the
// overlay can call them.
DesktopAdSdk::DesktopAdSdk(Mode mode, engine::Engine& engine)
    : mode_(mode),
      engine_(engine),
      overlay_(engine, [this] { PressClose(); }, [this] { PressSkip(); }) {}

DesktopAdSdk::~DesktopAdSdk() {
    if (showing_) {
        engine_.setSuspended(false);
        showing_.reset();
    }
}

void DesktopAdSdk::Initialize() { initRemaining_ = kInitSeconds; }

void DesktopAdSdk::Tick(float realDt) {
    // A negative initRemaining_ means no start is under way. With 0.25 s frames, 0.5 falls to 0.25
    // and then to 0, so the second Tick reports the start and sets -1 to keep it from being
    // reported again.
    if (initRemaining_ >= 0.0f) {
        initRemaining_ -= realDt;
        if (initRemaining_ <= 0.0f) {
            initRemaining_ = -1.0f;
            if (listener_) listener_->OnSdkInitialized(mode_ != Mode::FailInit);
        }
    }
    if (!showing_) {
        // Loads go on while no ad is up.
        std::vector<PendingLoad> due;
        // Due loads leave loads_ before the listener hears of them: a callback may call Load, and
        // a push_back during this walk would invalidate the iterator.
        for (auto it = loads_.begin(); it != loads_.end();) {
            it->remaining -= realDt;
            if (it->remaining <= 0.0f) {
                due.push_back(*it);
                it = loads_.erase(it);
            } else {
                ++it;
            }
        }
        for (const PendingLoad& l : due) {
            if (!listener_) continue;
            if (mode_ == Mode::None) {
                listener_->OnAdLoadFailed(l.kind, l.unit, {"No fill", "the desktop ads are off (--ads none)"});
            } else {
                ready_[l.unit] = true;
                listener_->OnAdLoaded(l.kind, l.unit);
            }
        }
        return;
    }
    if (overlay_.Tick(realDt) && mode_ == Mode::Auto) PressClose();
}

bool DesktopAdSdk::IsReady(AdKind, const std::string& unit) {
    auto it = ready_.find(unit);
    return it != ready_.end() && it->second;
}

void DesktopAdSdk::Load(AdKind kind, const std::string& unit) { loads_.push_back({kind, unit, kLoadSeconds}); }

void DesktopAdSdk::Show(AdKind kind, const std::string& unit) {
    // Show during another ad fails too, and leaves the unit's ready flag set for a later try.
    if (!IsReady(kind, unit) || showing_) {
        if (listener_) listener_->OnAdDisplayFailed(kind, unit, {"No ad ready", ""});
        return;
    }
    // The flag is spent here, so the unit needs another Load before it can be shown again.
    ready_[unit] = false;
    showing_ = Showing{kind, unit};
    overlay_.Open(kind == AdKind::Rewarded ? "Rewarded ad" : "Interstitial ad", kShowSeconds);
    engine::Log::info("desktop ads: showing the " + std::string(kind == AdKind::Rewarded ? "rewarded" : "interstitial") +
                      " ad");
    engine_.setAppPaused(true);
    engine_.setSuspended(true);
    if (listener_) {
        listener_->OnAdDisplayed(kind, unit);
        listener_->OnAdRevenuePaid(kind, unit,
                                   {unit, "desktop", "", kind == AdKind::Rewarded ? "REWARDED" : "INTER", 0.0});
    }
}

void DesktopAdSdk::PressClose() {
    if (!showing_) return;
    // Close is there once the countdown has run out; only then is a reward earned.
    if (overlay_.Remaining() > 0.0f) return;
    End(true);
}

void DesktopAdSdk::PressSkip() { End(false); }

void DesktopAdSdk::End(bool rewarded) {
    if (!showing_) return;
    // The ad is copied and showing_ cleared before the callbacks run, so IsShowingAd is already
    // false inside them and OnAdHidden may call Show for another ready unit. The reward, for a
    // rewarded ad only, comes before OnAdHidden.
    const Showing shown = *showing_;
    showing_.reset();
    overlay_.Close();
    engine_.setSuspended(false);
    engine_.setAppPaused(false);
    if (!listener_) return;
    if (rewarded && shown.kind == AdKind::Rewarded) listener_->OnRewardReceived(shown.unit);
    listener_->OnAdHidden(shown.kind, shown.unit);
}

void DesktopAdSdk::CreateBanner(const std::string&) {
    if (banner_.get()) return;
    engine::GameObject& root = engine_.persistentScene().createRoot("AdBanner");
    root.addComponent<engine::Canvas>().setSortingOrder(AdOverlay::kSortingOrder - 1);
    engine::GameObject& strip = root.createChild("Strip");
    engine::RectTransform& rt = engine::RectTransform::of(strip);
    rt.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.setPivot({0.5f, 1.0f});
    const float height = static_cast<float>(ADManager::CalculateBannerHeight());
    // Width 0 adds nothing to the full width the anchors give; a calculated height of 0 or less
    // falls back to kBannerHeightDp, 50.
    rt.setSizeDelta({0.0f, height > 0.0f ? height : kBannerHeightDp});
    rt.setAnchoredPosition({0.0f, 0.0f});
    engine::Image& image = strip.addComponent<engine::Image>();
    image.setColor({0.55f, 0.55f, 0.58f, 1.0f});
    image.setRaycastTarget(false);
    root.setActive(false);
    banner_ = &root;
}

void DesktopAdSdk::ShowBanner(const std::string&) {
    if (engine::GameObject* b = banner_.get()) b->setActive(true);
}

void DesktopAdSdk::HideBanner(const std::string&) {
    if (engine::GameObject* b = banner_.get()) b->setActive(false);
}

void DesktopAdSdk::ShowConsentFlow(std::function<void(std::optional<std::string>)> done) {
    if (done) done(std::nullopt);
}

}  // namespace Net::Orvane::Service
