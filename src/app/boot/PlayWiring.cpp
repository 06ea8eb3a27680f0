#include "app/boot/PlayWiring.h"

#include "app/flow/SceneChangeStateMessage.h"
#include "app/flow/SceneStateManager.h"
#include "engine/base/Log.h"
#include "play/aim/BallDragController.h"
#include "play/controller/GameManager.h"

namespace Trelix6 {

namespace {

// The main scene's play controller; logs once a call when there is none.
GameManager* Manager(const char* what) {
    GameManager* gm = GameManager::Instance();
    if (!gm) engine::Log::error(std::string("PlayWiring: no play controller for ") + what);
    return gm;
}

const char* ModeName(GameModeType mode) {
    switch (mode) {
        case GameModeType::Normal: return "Normal";
        case GameModeType::Infinity: return "Infinity";
        case GameModeType::Rescue: return "Rescue";
    }
    return "Normal";
}

}  // namespace

void PlayWiring::FillSceneFlowHooks(SceneFlowHooks& hooks) {
    hooks.StartStage = [](int stageIndex, bool) {
        if (GameManager* gm = Manager("the stage start")) gm->StartStage(stageIndex);
    };
    hooks.StartGameModeInfinity = [] {
        if (GameManager* gm = Manager("the Infinity start")) gm->StartGameModeInfinity();
    };
    hooks.StartGameModeRescue = [] {
        if (GameManager* gm = Manager("the rescue start")) gm->StartGameModeRescue();
    };
    hooks.SetReadyPressTouch = [](bool ready) {
        if (GameManager* gm = GameManager::Instance())
            if (BallDragController* drag = gm->Context().Scene.TheBallDragController.get()) drag->SetReadyPressTouch(ready);
    };
    hooks.DoScoreDirector = [](int score, engine::Vector3 position) {
        if (GameManager* gm = GameManager::Instance()) gm->DoScoreDirector(score, position);
    };
    hooks.RunningModeName = []() -> std::string {
        GameManager* gm = GameManager::Instance();
        return gm ? ModeName(gm->TheWorld().LastGameModeType()) : "Normal";
    };
}

void PlayWiring::SendPlay(GameModeType mode, std::int32_t stageIndex, bool needCheckAds) {
    SceneChangeStateMessage message;
    message.TheSceneState = SceneState::Game;
    message.TheGameModeType = mode;
    message.IntValue = stageIndex;
    message.NeedCheckAds = needCheckAds;
    SceneStateManager::Instance().SendMessage(message);
}

BoardFlow PlayWiring::MakeBoardFlow() {
    BoardFlow flow;
    flow.PlayNormalStage = [](std::int32_t index) { SendPlay(GameModeType::Normal, index, true); };
    flow.PlayInfinity = [] { SendPlay(GameModeType::Infinity, 0, true); };
    flow.PlayRescue = [] { SendPlay(GameModeType::Rescue, 0, true); };
    flow.GoToMainMenu = [] {
        SceneChangeStateMessage message;
        message.TheSceneState = SceneState::Main;
        SceneStateManager::Instance().SendMessage(message);
    };
    return flow;
}

bool PlayWiring::IsGameState() {
    return !SceneStateManager::IsInstanceNull() && SceneStateManager::Instance().TheState == SceneState::Game;
}

}  // namespace Trelix6
