#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "play/board/BoardBuilder.h"
#include "play/board/CodePlayPrefabs.h"
#include "play/controller/GameManagerContext.h"

namespace Trelix6 {

class BallDragController;

// The board built in code for running play without a window (the simulator, tests,
// benchmarks): the board's objects as the window board has them, with the code-built brick,
// ball and iron-wall templates, a play camera of its own, and the aim controller on a plain
// object of the board.
class PlayBoardScene {
public:
    static constexpr float kReturnLineY = BoardBuilder::kReturnLineY;

    // Builds everything under one root object of the active scene.
    explicit PlayBoardScene(engine::Engine& engine);
    PlayBoardScene(const PlayBoardScene&) = delete;
    PlayBoardScene& operator=(const PlayBoardScene&) = delete;

    // The scene refs of the world and the controller, and the code-built templates.
    void FillContext(GameManagerContext& context) const { builder_.FillContext(context); }

    engine::GameObject& Root() const { return *builder_.Environment(); }
    BallDragController& DragController() const { return *builder_.DragController(); }
    engine::ObjectPool& BallPool() const { return *builder_.BallPool(); }
    engine::GameObject& Launcher() const { return *builder_.Launcher(); }

private:
    CodePlayPrefabs prefabs_;
    BoardBuilder builder_{prefabs_};
};

}  // namespace Trelix6
