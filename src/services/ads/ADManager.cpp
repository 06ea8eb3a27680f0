/*
 * Takes each ad slot through loading, showing, closing and loading again. The SDK's initialisation
 * report is handled once on the main thread; on success it fills the load queues and starts a poll
 * that hands queued slot ids to the SDK. Load, hide and failure reports may come on any thread, so
 * they are posted to the main thread, where they update the slot, run the caller's callback and
 * queue the next load. Rewards and revenue are dealt with directly on the reporting thread.
 * Configure must run before the manager is created, because onCreate starts the SDK with whatever
 * context is set by then.
 */
#include "services/ads/ADManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessSingleton.h"
#include "engine/base/Log.h"

namespace Net::Orvane::Service {

using engine::Log;

namespace {

engine::SceneSingleton<ADManager> g_instance;
// Kept outside the instance so that the static banner height and consent functions work before any
// manager exists.
ADManagerContext g_context;

bool Contains(const std::deque<std::int32_t>& queue, std::int32_t id) {
    return std::find(queue.begin(), queue.end(), id) != queue.end();
}

}  // namespace

void ADManager::Configure(ADManagerContext context) { g_context = std::move(context); }

// Returns the registered manager, or builds one on its own game object, so the first call can be
// what starts the ad SDK.
ADManager& ADManager::Instance() {
    if (ADManager* m = g_instance.get()) return *m;
    engine::GameObject& go = engine::Engine::get().createObject(kObjectName);
    go.dontDestroyOnLoad();
    ADManager& made = go.addComponent<ADManager>();
    return g_instance.set(made);
}

bool ADManager::HasInstance() { return g_instance.has(); }

void ADManager::ResetForTests() {
    g_instance.reset();
    g_context = {};
}

// OnRewardReceived compares kUnitID on the SDK's thread without a lock, so the unit ids are set
// here and must not change later. Each StructID must equal the slot's array index, because
// RequestAd and QueueLoad index with it.
ADManager::ADManager() {
    TheRewardVideoAdStructs[0].kUnitID = kRewardedUnitID;
    TheRewardVideoAdStructs[0].StructID = static_cast<std::int32_t>(RewardVideoAdStructType::QZ_GAME_REWARD);
    TheInterstitialADStructs[0].kUnitID = kInterstitialUnitID;
    TheInterstitialADStructs[0].StructID = static_cast<std::int32_t>(InterstitialADStructType::INTERSTITIAL_BACK);
    TheBannerViewStructs[0].kUnitID = kBannerUnitID;
    TheBannerViewStructs[0].StructID = static_cast<std::int32_t>(BannerViewADStructType::BANNER);
}

ADManager::~ADManager() {
    // The SDK holds a raw pointer to this object from StartInitialisation on, so it is detached
    // here before the object goes away.
    if (g_context.Sdk && IsInit) g_context.Sdk->SetListener(nullptr);
}

IAdSdk* ADManager::Sdk() const { return g_context.Sdk.get(); }

void ADManager::onCreate() {
    // Registers a manager that was added to an object by other means than Instance(), without
    // displacing one already registered.
    if (!g_instance.has()) g_instance.set(*this);
    // engine_ and mainThread_ must be set before StartInitialisation: the SDK may report back from
    // inside Initialize(), and both Post and OnSdkInitialized read them.
    engine_ = engine::Engine::current();
    mainThread_ = std::this_thread::get_id();
    gameObject().dontDestroyOnLoad();
    StartInitialisation();
}

void ADManager::StartInitialisation() {
    if (IsInit) return;
    // Marks that the start was attempted, not that it worked. It stays true without an SDK, so
    // there is no second attempt.
    IsInit = true;
    IAdSdk* sdk = Sdk();
    if (!sdk) {
        Log::error("ADManager: no ad SDK; no ads this run");
        return;
    }
    // The listener goes in before Initialize(), otherwise an early initialisation report would be
    // lost and the queues would never be filled.
    sdk->SetListener(this);
    sdk->SetVerboseLogging(false);
    sdk->SetCreativeDebuggerEnabled(false);
    sdk->SetHasUserConsent(true);
    sdk->SetDoNotSell(false);
    sdk->SetDataProcessingOptions({});
    sdk->Initialize();
}

// Queues an action for the main thread. The shared life record is captured next to the action, so
// an action still queued when the manager dies is dropped before it can touch a dead `this`.
void ADManager::Post(std::function<void()> action) {
    if (!engine_) return;
    engine_->mainThread().post([life = life(), action = std::move(action)] {
        if (life->alive) action();
    });
}

void ADManager::OnSdkInitialized(bool success) {
    if (std::this_thread::get_id() == mainThread_)
        HandleInitialized(success);
    else
        Post([this, success] { HandleInitialized(success); });
}

void ADManager::HandleInitialized(bool success) {
    // The handler runs once, whatever the result.
    if (initHandled_) return;
    // Set before the result is looked at, so a success reported after a failure is ignored too.
    // After a failure the slots keep a null ADManagerInst, and IsShowable() therefore stays false.
    initHandled_ = true;
    if (!success) {
        Log::error("ADManager: the ad SDK did not initialise; no ads this run");
        return;
    }
    for (auto& banner : TheBannerViewStructs) {
        banner.ADManagerInst = this;
        startRoutine(SetUpBanner(&banner));
    }
    // The queues exist only from here on; QueueLoad and the poll treat an empty optional as
    // nothing to do. Every slot id is queued once for its first load.
    InterstitialAdLoadQueue.emplace();
    for (auto& slot : TheInterstitialADStructs) {
        InterstitialAdLoadQueue->push_back(slot.StructID);
        slot.ADManagerInst = this;
    }
    RewardVideoAdLoadQueue.emplace();
    for (auto& slot : TheRewardVideoAdStructs) {
        RewardVideoAdLoadQueue->push_back(slot.StructID);
        slot.ADManagerInst = this;
    }
    // Opens RewardedOf and InterstitialOf. Until then they return null, so reports about ads
    // change no slot and run no callback.
    slotsLive_ = true;
    startRoutine(checkRequesting());
}

engine::Routine ADManager::SetUpBanner(BannerViewStruct* slot) {
    co_await engine::NextFrame{};
    if (IAdSdk* sdk = Sdk()) sdk->CreateBanner(slot->kUnitID);
    // Must be set before the Show() or Hide() below, since both only record the wish while Created
    // is false.
    slot->Created = true;
    // The banner is made hidden unless a screen asked for it meanwhile.
    if (slot->WantVisible)
        slot->Show();
    else
        slot->Hide();
}

// Starts loads only while none is in flight, taking at most one id from each queue per check.
// RequestAd raises LoadingCount later, not inside this check, so both kinds can start together.
// First check: both queues hold 0, both loads start and the count becomes 2. If the interstitial
// then fails, the count is 1 and its retry waits in the queue until the rewarded load has ended as
// well.
engine::Routine ADManager::checkRequesting() {
    while (true) {
        ++pollChecks_;
        if (LoadingCount <= 0) {
            if (InterstitialAdLoadQueue && !InterstitialAdLoadQueue->empty()) {
                const std::int32_t id = InterstitialAdLoadQueue->front();
                InterstitialAdLoadQueue->pop_front();
                RequestAd(AdKind::Interstitial, id);
            }
            if (RewardVideoAdLoadQueue && !RewardVideoAdLoadQueue->empty()) {
                const std::int32_t id = RewardVideoAdLoadQueue->front();
                RewardVideoAdLoadQueue->pop_front();
                RequestAd(AdKind::Rewarded, id);
            }
        }
        // Real time, so the pace of loading does not depend on game time. It also paces retries: a
        // failed load is queued again on the next frame but requested only at a later check.
        co_await engine::WaitRealSeconds{kLoadPollSeconds};
    }
}

void ADManager::RequestAd(AdKind kind, std::int32_t id) {
    engine_->delayCall(0.0f, [this, kind, id] {
        IAdSdk* sdk = Sdk();
        if (!sdk) return;
        if (kind == AdKind::Rewarded) {
            auto& slot = TheRewardVideoAdStructs.at(static_cast<std::size_t>(id));
            // The count and flag may follow Load() because the SDK's answer passes through Post
            // and is handled on the main thread after this call has finished.
            sdk->Load(kind, slot.kUnitID);
            ++LoadingCount;
            slot.IsRequesting = true;
        } else {
            auto& slot = TheInterstitialADStructs.at(static_cast<std::size_t>(id));
            sdk->Load(kind, slot.kUnitID);
            ++LoadingCount;
            slot.IsRequesting = true;
        }
    }, life());
}

void ADManager::QueueLoad(AdKind kind, std::int32_t id) {
    const bool rewarded = kind == AdKind::Rewarded;
    auto& queue = rewarded ? RewardVideoAdLoadQueue : InterstitialAdLoadQueue;
    // The bound 1 is the length of both slot arrays and has to grow with them. The check also
    // protects the array indexing below.
    if (!queue || id < 0 || id >= 1) return;
    const bool loading = rewarded ? TheRewardVideoAdStructs[static_cast<std::size_t>(id)].IsRequesting
                                  : TheInterstitialADStructs[static_cast<std::size_t>(id)].IsRequesting;
    // At most once in the queue, and never while its load is in flight.
    if (loading || Contains(*queue, id)) return;
    queue->push_back(id);
}

void ADManager::QueueLoadNextFrame(AdKind kind, std::int32_t id) {
    engine_->delayCall(0.0f, [this, kind, id] { QueueLoad(kind, id); }, life());
}

RewardVideoAdStruct* ADManager::RewardedOf(const std::string& unit) {
    if (!slotsLive_) return nullptr;
    for (auto& s : TheRewardVideoAdStructs)
        if (s.kUnitID == unit) return &s;
    return nullptr;
}

InterstitialADStruct* ADManager::InterstitialOf(const std::string& unit) {
    if (!slotsLive_) return nullptr;
    for (auto& s : TheInterstitialADStructs)
        if (s.kUnitID == unit) return &s;
    return nullptr;
}

// Clearing the flag makes a repeated report harmless: with a count of 2, the first report for a
// slot gives 1, and a second one finds isRequesting false and leaves it at 1.
void ADManager::LoadEnded(bool& isRequesting) {
    // Only the end of a load this service started lowers the count.
    if (isRequesting && LoadingCount > 0) --LoadingCount;
    isRequesting = false;
}

void ADManager::OnAdLoaded(AdKind kind, const std::string& unit) {
    Post([this, kind, unit] {
        if (kind == AdKind::Rewarded) {
            if (auto* s = RewardedOf(unit)) LoadEnded(s->IsRequesting);
        } else if (kind == AdKind::Interstitial) {
            if (auto* s = InterstitialOf(unit)) LoadEnded(s->IsRequesting);
        }
    });
}

void ADManager::OnAdLoadFailed(AdKind kind, const std::string& unit, const AdError& error) {
    Post([this, kind, unit, error] {
        if (kind == AdKind::Rewarded) {
            auto* s = RewardedOf(unit);
            if (!s) return;
            Log::error(error.Message);
            Log::error(error.WaterfallDescription);
            // The flag has to be cleared before the slot is queued again, as QueueLoad refuses a
            // slot whose load is in flight.
            LoadEnded(s->IsRequesting);
            QueueLoadNextFrame(kind, s->StructID);
        } else if (kind == AdKind::Interstitial) {
            auto* s = InterstitialOf(unit);
            if (!s) return;
            LoadEnded(s->IsRequesting);
            QueueLoadNextFrame(kind, s->StructID);
        }
    });
}

void ADManager::OnAdDisplayFailed(AdKind kind, const std::string& unit, const AdError&) {
    Post([this, kind, unit] {
        if (kind == AdKind::Rewarded) {
            if (auto* s = RewardedOf(unit)) OnRewardedDisplayFailed(*s);
        } else if (kind == AdKind::Interstitial) {
            if (auto* s = InterstitialOf(unit)) OnInterstitialDisplayFailed(*s);
        }
    });
}

void ADManager::OnAdHidden(AdKind kind, const std::string& unit) {
    Post([this, kind, unit] {
        if (kind == AdKind::Rewarded) {
            if (auto* s = RewardedOf(unit)) OnRewardedHidden(*s);
        } else if (kind == AdKind::Interstitial) {
            if (auto* s = InterstitialOf(unit)) OnInterstitialHidden(*s);
        }
    });
}

// The reward is stored at once while the hidden report is queued through Post, so a reward
// reported before the close is already visible when OnRewardedHidden runs.
void ADManager::OnRewardReceived(const std::string& unit) {
    // On the SDK's thread: only the atomic flag is touched.
    for (auto& s : TheRewardVideoAdStructs)
        if (s.kUnitID == unit) s.RewardSuccess.store(true);
}

void ADManager::OnRewardedHidden(RewardVideoAdStruct& slot) {
    // Reads and clears in one step, so that one reward cannot pay out for two ads.
    const bool rewarded = slot.RewardSuccess.exchange(false);
    slot.IsShowing = false;
    // The callback is moved out and the member emptied before the call. The callback may show
    // another ad and install a new callback, which clearing afterwards would wipe. IsShowing is
    // already false for the same reason.
    if (auto close = std::move(slot.OnRewardVideoAdClose)) {
        slot.OnRewardVideoAdClose = nullptr;
        close(rewarded);
    }
    QueueLoadNextFrame(AdKind::Rewarded, slot.StructID);
}

void ADManager::OnRewardedDisplayFailed(RewardVideoAdStruct& slot) {
    // A display failure ends no load: the load count stays as it is.
    slot.IsRequesting = false;
    slot.IsShowing = false;
    // An ad that could not be displayed counts as failed even if a reward was flagged, hence
    // close(false) below.
    slot.RewardSuccess.store(false);
    if (auto close = std::move(slot.OnRewardVideoAdClose)) {
        slot.OnRewardVideoAdClose = nullptr;
        close(false);
    }
    QueueLoadNextFrame(AdKind::Rewarded, slot.StructID);
}

void ADManager::OnInterstitialHidden(InterstitialADStruct& slot) {
    slot.IsShowing = false;
    // The callback is not cleared, so it runs again after a later Show() unless the caller
    // replaces it.
    if (slot.OnInterstitialClose) slot.OnInterstitialClose();
    QueueLoadNextFrame(AdKind::Interstitial, slot.StructID);
}

void ADManager::OnInterstitialDisplayFailed(InterstitialADStruct& slot) {
    slot.IsRequesting = false;
    slot.IsShowing = false;
    if (slot.OnInterstitialClose) slot.OnInterstitialClose();
    QueueLoadNextFrame(AdKind::Interstitial, slot.StructID);
}

// Runs on the thread the SDK calls from, without Post. Either hook may be unset and is then
// skipped.
void ADManager::OnAdRevenuePaid(AdKind, const std::string&, const AdInfo& info) {
    if (g_context.ReportRevenue)
        g_context.ReportRevenue({kMediationPlatform, kCurrency, info.Revenue, info.AdUnitIdentifier, info.NetworkName,
                                 info.Placement});
    if (g_context.LogImpression)
        g_context.LogImpression(kImpressionEvent, {{"ad_platform", std::string(kMediationPlatform)},
                                                   {"ad_source", info.NetworkName},
                                                   {"ad_unit_name", info.AdUnitIdentifier},
                                                   {"ad_format", info.AdFormat},
                                                   {"value", info.Revenue},
                                                   {"currency", std::string(kCurrency)}});
}

std::int32_t ADManager::CalculateBannerHeight(std::int32_t screenHeight, float dpi, float canvasHeight,
                                              float adaptiveHeight) {
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // densities.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) return 0;
    // Above 285 dpi the screen height is scaled up before the division. With 2000 px, 570 dpi,
    // 1280 canvas units and adaptive height 50: s = 0.5, e = 4000, and 570 * 1280 / 4000 / 160 *
    // 50 = 57. At 160 dpi s is capped at 1, e = 2000 and the result is 32.
    const float s = std::min(285.0f / dpi, 1.0f);
    const float e = std::trunc(static_cast<float>(screenHeight) / s);
    if (!(e != 0.0f) || !std::isfinite(e)) return 0;
    const float result = dpi * canvasHeight / e / 160.0f * adaptiveHeight;
    // Keeps the value inside the int32 range, since converting a larger float would be undefined
    // behaviour.
    if (!std::isfinite(result) || std::fabs(result) > 2.0e9f) return 0;
    return static_cast<std::int32_t>(std::nearbyint(result));
}

std::int32_t ADManager::CalculateBannerHeight() {
    IAdSdk* sdk = g_context.Sdk.get();
    if (!sdk || !g_context.ScreenHeight || !g_context.ScreenDpi || !g_context.MainCanvasHeight) return 0;
    return CalculateBannerHeight(g_context.ScreenHeight(), g_context.ScreenDpi(), g_context.MainCanvasHeight(),
                                 sdk->AdaptiveBannerHeight(-1.0f));
}

// Needs no manager instance. Without an SDK onComplete runs before this returns; otherwise it runs
// on whichever thread the SDK finishes the flow.
void ADManager::LoadAndShowCmpFlow(std::function<void(std::optional<std::string> error)> onComplete) {
    IAdSdk* sdk = g_context.Sdk.get();
    if (!sdk) {
        if (onComplete) onComplete(std::string("no ad SDK"));
        return;
    }
    sdk->ShowConsentFlow([done = std::move(onComplete)](std::optional<std::string> error) {
        if (done) done(std::move(error));
    });
}

ConsentGeography ADManager::ConsentFlowUserGeography() {
    IAdSdk* sdk = g_context.Sdk.get();
    return sdk ? sdk->ConsentFlowUserGeography() : ConsentGeography::Unknown;
}

// Slots.

bool RewardVideoAdStruct::IsShowable() const {
    IAdSdk* sdk = ADManagerInst ? ADManagerInst->Sdk() : nullptr;
    return sdk && sdk->IsReady(AdKind::Rewarded, kUnitID);
}

bool RewardVideoAdStruct::CheckNShow(std::function<void()> clickHandler, std::function<void()> successHandler,
                                     std::function<void()> failHandler) {
    // A second tap while an ad is up must not take over the first caller's result.
    if (IsShowing || !IsShowable()) return false;
    // The click handler runs only once an ad is known to be ready, and before the ad starts.
    // Show() checks readiness again, so an ad lost in between still ends in the fail handler.
    if (clickHandler) clickHandler();
    OnRewardVideoAdClose = [success = std::move(successHandler), fail = std::move(failHandler)](bool result) {
        if (result) {
            if (success) success();
        } else if (fail) {
            fail();
        }
    };
    Show();
    return true;
}

void RewardVideoAdStruct::Show() {
    if (IsShowable()) {
        IsShowing = true;
        // Cleared before the SDK shows the ad, because a reward may arrive on another thread as
        // soon as Show begins. This also discards a late reward from the previous ad.
        RewardSuccess.store(false);
        ADManagerInst->Sdk()->Show(AdKind::Rewarded, kUnitID);
        return;
    }
    engine::Engine* engine = ADManagerInst ? ADManagerInst->engine_ : engine::Engine::current();
    if (!engine) return;
    // With no ad ready the failure is delivered by a delayed call, so the caller's callback does
    // not run inside Show().
    engine->delayCall(0.0f, [this] {
        if (auto close = std::move(OnRewardVideoAdClose)) {
            OnRewardVideoAdClose = nullptr;
            close(false);
        }
    }, ADManagerInst ? ADManagerInst->life() : nullptr);
}

bool InterstitialADStruct::IsShowable() const {
    IAdSdk* sdk = ADManagerInst ? ADManagerInst->Sdk() : nullptr;
    return sdk && sdk->IsReady(AdKind::Interstitial, kUnitID);
}

bool InterstitialADStruct::Show() {
    if (IsShowing) return false;
    if (IsShowable()) {
        IsShowing = true;
        ADManagerInst->Sdk()->Show(AdKind::Interstitial, kUnitID);
        return true;
    }
    engine::Engine* engine = ADManagerInst ? ADManagerInst->engine_ : engine::Engine::current();
    std::shared_ptr<engine::ObjectLife> owner = ADManagerInst ? ADManagerInst->life() : nullptr;
    // Posted instead of called directly, so the close callback runs after Show() has returned,
    // just as it does with a real ad. The owner check skips it if the manager, which contains this
    // slot, is gone.
    if (engine)
        engine->mainThread().post([this, owner] {
            if (owner && !owner->alive) return;
            if (OnInterstitialClose) OnInterstitialClose();
        });
    return true;
}

bool InterstitialADStruct::Show(std::function<void()> onClose) {
    if (IsShowing) return false;
    OnInterstitialClose = std::move(onClose);
    return Show();
}

// Records the wish even when it cannot be carried out yet; SetUpBanner reads WantVisible once the
// banner is created.
void BannerViewStruct::Show() {
    WantVisible = true;
    IAdSdk* sdk = ADManagerInst ? ADManagerInst->Sdk() : nullptr;
    if (!Created || !sdk) return;
    sdk->StartBannerAutoRefresh(kUnitID);
    sdk->ShowBanner(kUnitID);
}

void BannerViewStruct::Hide() {
    WantVisible = false;
    IAdSdk* sdk = ADManagerInst ? ADManagerInst->Sdk() : nullptr;
    if (!Created || !sdk) return;
    // Refreshing is stopped along with hiding, and Show() starts it again, so the two calls stay
    // paired.
    sdk->StopBannerAutoRefresh(kUnitID);
    sdk->HideBanner(kUnitID);
}

}  // namespace Net::Orvane::Service
