#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/ui/CanvasGroup.h"

namespace Trelix6 {

// The title scene's entry object: brings up the process-long services, then runs the
// title routine, one step a frame: outside services, the data wait, the additive main
// scene load, the returning-player or first-player start, and the title's fade-out before
// the title scene is unloaded.
class TitleSceneEntry : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "TitleSceneEntry";
    static constexpr float kFadeSeconds = 0.334f;
    static constexpr float kLoadPollSeconds = 0.1f;
    static constexpr const char* kFirstUserLogID = "SendFirstUserStage0";
    static constexpr const char* kFirstPlayCountry = "KR";

    // The title routine's steps, one (or a few) frames each, in order.
    enum class TitleStep : int {
        NotStarted = 0,
        OutsideServices = 1,
        SoundSwitches = 2,
        ResumeSounds = 3,
        Settle = 4,
        WaitForData = 5,
        Reminders = 6,
        LoadMain = 7,
        WaitForMain = 8,
        StartPlayer = 9,
        FadeOut = 10,
    };

    engine::WeakRef<engine::CanvasGroup> TheCanvasGroup;
    std::string CanvasGroupPath;  // from the scene file, resolved at creation

    static void FromJson(TitleSceneEntry& entry, const nlohmann::json& props);

    // Where the routine is; tests watch it.
    TitleStep CurrentStep() const { return step_; }
    int Step() const { return static_cast<int>(step_); }
    bool IsFirstUser() const { return isFirstUser_; }
    bool IsDone() const { return done_; }

    // The first player's start on stage 0: the log item set, the level-0 report, the
    // first-stage event and the Game message.
    static void StartFirstPlayer();
    // Queues the first player's level-0 report; `done` gets the request's result.
    static void QueueFirstUserReport(std::function<void(bool result)> done);

    void onCreate() override;

private:
    engine::Routine etorTitle();
    void StartServices();
    void DecideFirstUser();
    void StartPlayer();
    void SetOpacity(float alpha);

    TitleStep step_ = TitleStep::NotStarted;
    bool isFirstUser_ = false;
    bool dataReady_ = false;
    bool done_ = false;
    float fadeElapsed_ = 0.0f;
    std::shared_ptr<engine::SceneLoadOperation> mainLoad_;
    std::string titleSceneName_;
};

}  // namespace Trelix6
