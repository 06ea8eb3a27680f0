#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/analytics/AnalyticsGate.h"
#include "app/flow/SceneFlowHooks.h"
#include "app/ports/AppServices.h"
#include "engine/base/SystemLanguage.h"
#include "data/tables/GameModeType.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/base/Vector2.h"
#include "play/core/Constant.h"

namespace engine {
class Selectable;
}

namespace Trelix6 {

// The process-long application object: screen settings, the input-blocker count, delayed
// and while calls, the ad-button watcher, country and language codes, the back key, the
// late-frame save flush and the analytics gate. Its routines run on its own object, which
// survives scene loads.
class ApplicationManager : public engine::Behaviour {
public:
    using SystemLanguage = Net::Orvane::Localization::SystemLanguage;
    using ADKeyType = Constant::ADKeyType;

    static constexpr const char* kObjectName = "ApplicationManager";
    static constexpr int kTargetFrameRate = 70;
    static constexpr float kReferenceHeight = 1280.0f;
    static constexpr float kReferenceWidth = 720.0f;

    // The application object, created on first use.
    static ApplicationManager& Instance();
    static bool HasInstance();
    // Creates the application object, then DataManager, UserData and SoundManager, in
    // that order; nothing when the application object exists already.
    static void Initialize();
    // The outside services and the hooks into play and screens (set before Initialize).
    static void Configure(AppServices services, SceneFlowHooks hooks);
    static AppServices& Services();
    static SceneFlowHooks& Hooks();
    // Tests: forgets the instance, the services and the hooks.
    static void ResetForTests();

    // Screen.
    float ScreenWHRatio = 1.0f;
    float InvScreenWHRatio = 1.0f;
    engine::Vector2 PreferUIResolution{kReferenceWidth, kReferenceHeight};
    float PreferWidthScale = 1.0f;

    engine::WeakRef<engine::GameObject> LastSelectedGO;

    // Input blocker.
    int PreventEmptyCount() const { return preventEmptyCount_; }
    void SetPreventEmpty(bool isActive);

    // Delayed calls on this object (0 s: the next frame).
    engine::RoutineHandle DelayCall(float delay, std::function<void()> action);
    engine::RoutineHandle DelayRealtimeCall(float delay, std::function<void()> action);
    // Calls conditionFunc(elapsed) once a frame while it returns true, then endAction.
    engine::RoutineHandle WhileCall(std::function<bool(float elapsed)> conditionFunc, std::function<void()> endAction,
                                    bool realtime, bool skipOneFrame);

    // Hides an ad button and shows it again once a rewarded ad can be shown.
    void StartCheckAD(engine::Behaviour& owner, ADKeyType key, engine::GameObject* aButtonGO,
                      engine::Selectable* aButton);
    void StopCheckAD(engine::Behaviour& owner, ADKeyType key);
    bool IsCheckADRunning(ADKeyType key) const;

    // Upper-case country code, "AA" when unknown.
    std::string GetCountryCode() const;
    static SystemLanguage GetLanguageCode();

    // Analytics.
    AnalyticsGate& Analytics() { return analytics_; }
    void FBaseLogEvent(std::string name, AnalyticsParams parameters);
    void LogInGameFlowEvent(const std::string& key, const std::string& value);
    void LogEventService(const std::string& key, const std::string& value);
    void LogEventLevelEnd(GameModeType modeType, bool isSuccess, bool isFirstTouch, std::int32_t value);
    void LogEventLevelItem(std::int32_t value);
    void LogEventGoldSpend(const std::optional<std::string>& dataID);
    void LogEventLevelStart(GameModeType modeType, std::int32_t value);
    // The dependency check; its completion may arrive on another thread.
    void StartAnalyticsDependencyCheck();

    // Per-frame work (public for tests that drive it directly).
    void HandleBackKey();
    void LateFrame();

    void onCreate() override;
    void onDestroy() override;
    void update() override;

private:
    static void Send(AnalyticsGate& gate, const std::vector<AnalyticsGate::Event>& events);
    void SetupScreen();

    int preventEmptyCount_ = 0;
    std::array<engine::RoutineHandle, static_cast<std::size_t>(ADKeyType::MAX_)> checkADSlots_{};
    AnalyticsGate analytics_;
    int lateHook_ = 0;
};

}  // namespace Trelix6
