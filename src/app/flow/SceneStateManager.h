#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneState.h"
#include "data/tables/GameModeType.h"
#include "engine/Behaviour.h"
#include "framework/message/IMessageService.h"

namespace Trelix6 {

// Decides which face of the main scene the player sees (the main menu or play), by
// messages: it shows and hides the faces, runs the interstitial check, starts the chosen
// mode, applies the daily resets on entering Main, plays the main screen's preview between
// the showcase and the stage list and hands queued reward fly-ins to the main menu, one
// per frame. Process-long, created on first use.
class SceneStateManager : public engine::Behaviour, public Net::Orvane::Message::IMessageService {
public:
    using SceneState = Trelix6::SceneState;
    enum class MainPreviewState : std::int32_t { BallSkin = 0, StageSelect = 1 };

    static constexpr const char* kObjectName = "SceneStateManager";

    static SceneStateManager& Instance();
    static bool IsInstanceNull();
    static void ResetForTests();

    void SendMessage(const Net::Orvane::Message::IMessage& message) override;

    SceneState TheState = SceneState::Title;
    MainPreviewState TheMainPreviewState = MainPreviewState::BallSkin;

    // Reward fly-ins waiting for the main menu; each entry starts one fly-in.
    std::deque<std::function<void()>> UserRewardInfoQueue;

    // The main screen's preview timeline: its length and how to show one point of it.
    // Without a timeline the preview ends at once.
    struct PreviewTimeline {
        double Duration = 0.0;
        std::function<void(double time)> Evaluate;
    };
    PreviewTimeline BallSkinPreviewDirector;
    std::function<float(float)> CommonCurve;  // easing over 0..1; linear when empty

    void actEnterBallSkinState();
    void actEnterStageSelectState();

    // Game-entry parameters of the last Game message.
    struct GameStateParam {
        std::int32_t lastStageIndex = 0;
        GameModeType gameModeType = GameModeType::Normal;
        bool isFirstGameUser = false;
        bool needCheckAds = true;
        bool forceAd = true;
    };
    const GameStateParam& BT_GameStateParam() const { return gameParam_; }
    bool IsFirstMainEntry() const { return firstMainEntry_; }

    void onCreate() override;
    void onDestroy() override;
    void update() override;
    void onAppPause(bool paused) override;

private:
    void Apply(const SceneChangeStateMessage& message);
    void EnterMain();
    void EnterGame();
    void StartMode();
    void ResetPreviewToShowcase(bool full);
    void StepBallSkinPreview(float dt);
    void StepStageSelectPreview(float dt);
    void EvaluateAt(double time);
    float Curve(float t) const;
    void ApplyDailyRules();
    engine::Routine etorFlyInPump();

    GameStateParam gameParam_;
    bool firstMainEntry_ = true;
    bool gameSceneCached_ = false;
    struct BallSkinPreview {
        bool stopped = true;
        double elapsed = 0.0;
    } ballSkin_;
    struct StageSelectPreview {
        bool stopped = true;
        double elapsed = 0.0;
        bool firstFrame = false;
    } stageSelect_;
    bool previewPrepared_ = false;
};

}  // namespace Trelix6
