#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "play/board/CodePlayPrefabs.h"
#include "play/controller/GameManagerContext.h"
#include "play/world/IPlayPrefabs.h"

namespace Trelix6 {

class BallDragController;

// The play area built in code, for running play without scene files (the simulator, tests,
// benchmarks): the walls and the return line, the launcher marker, the bricks' and balls'
// parents, the ball pool, the play camera and the drag controller with its guide lines; the
// brick, ball and iron-wall templates are the code-built ones.
class PlayBoardScene : public IPlayPrefabs {
public:
    static constexpr float kReturnLineY = -4.63f;  // the launcher stands just above it

    // Builds everything under one root object of the active scene.
    explicit PlayBoardScene(engine::Engine& engine);

    ObjectBrick* CreateBrick(const BlockData& block, engine::GameObject& parent) override;
    ObjectBall* CreateBall(engine::GameObject& parent) override;
    engine::GameObject* CreateIronBlock(engine::GameObject& parent) override;

    // The scene refs of the world and the controller, and this object as their templates.
    void FillContext(GameManagerContext& context);

    engine::GameObject& Root() const { return *root_.get(); }
    BallDragController& DragController() const { return *drag_.get(); }
    engine::ObjectPool& BallPool() const { return *ballPool_.get(); }
    engine::GameObject& Launcher() const { return *launcher_.get(); }

private:
    void buildDragController();

    CodePlayPrefabs prefabs_;

    engine::WeakRef<engine::GameObject> root_, bricks_, balls_, launcher_, camera_;
    engine::WeakRef<engine::ObjectPool> ballPool_;
    engine::WeakRef<BallDragController> drag_;
};

}  // namespace Trelix6
