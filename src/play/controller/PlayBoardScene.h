#pragma once

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/pool/ObjectPool.h"
#include "play/controller/GameManagerContext.h"
#include "play/world/IPlayPrefabs.h"

namespace Trelix6 {

class BallDragController;

// The play area built in code, for running play without scene files (the simulator, tests,
// benchmarks): the side and top walls, the return line, the launcher marker, the bricks'
// and balls' parents, the ball pool, the play camera and the drag controller with its guide
// lines; and the brick, ball and iron-wall templates.
class PlayBoardScene : public IPlayPrefabs {
public:
    static constexpr float kBoardHalfWidth = 3.52f;  // 11 cells of 0.64
    static constexpr float kTopY = 3.84f;            // the top of row 12
    static constexpr float kReturnLineY = -4.63f;    // the launcher stands just above it
    static constexpr float kWallThickness = 1.0f;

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
    void buildWalls();
    void buildDragController();

    engine::WeakRef<engine::GameObject> root_, bricks_, balls_, launcher_, camera_;
    engine::WeakRef<engine::ObjectPool> ballPool_;
    engine::WeakRef<BallDragController> drag_;
};

}  // namespace Trelix6
