#pragma once

#include <array>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/anim/LineRenderer.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "play/controller/GameManagerContext.h"
#include "play/world/IPlayPrefabs.h"

namespace Trelix6 {

class BallDragController;

// The board's objects as play runs them, one way for the window board and for play without
// a window: the broadphase grid, the walls and the return line, the bricks' and balls'
// parents, the launcher, the ball pool (its balls from the given templates) and the aim
// controller with its guide lines and ghost ball. What makes them visible (board art, styles,
// the launcher's picture, brick and ball views) is the caller's to add on top.
class BoardBuilder {
public:
    static constexpr float kReturnLineY = -4.63f;  // the launcher stands just above it
    static constexpr int kGuideLines = 2;

    // The ball pool's balls come from `prefabs`, which must outlive the board.
    explicit BoardBuilder(IPlayPrefabs& prefabs) : prefabs_(prefabs) {}

    // The board's top line, where the top wall starts.
    static float TopY();

    // Builds the broadphase grid, then under `environment` (the board's root,
    // "GameEnvironment") the walls, the bricks' and balls' parents, the launcher on the launch
    // line and the ball pool.
    void BuildEnvironment(engine::GameObject& environment);

    // Adds the aim controller to `area` (the object that takes presses): its guide lines hang
    // under the launcher, whose position their points are relative to, and the ghost ball
    // stands under the environment. Call after BuildEnvironment.
    BallDragController& BuildDragController(engine::GameObject& area);

    // The scene refs of the world and the controller, the templates and the launch line.
    void FillContext(GameManagerContext& context) const;

    engine::GameObject* Environment() const { return environment_.get(); }
    engine::GameObject* Bricks() const { return bricks_.get(); }
    engine::GameObject* Balls() const { return balls_.get(); }
    engine::GameObject* Launcher() const { return launcher_.get(); }
    engine::ObjectPool* BallPool() const { return ballPool_.get(); }
    BallDragController* DragController() const { return drag_.get(); }
    engine::LineRenderer* GuideLine(int i) const { return guide_[static_cast<std::size_t>(i)].get(); }
    engine::SpriteRenderer* GhostBall() const { return ghost_.get(); }

private:
    IPlayPrefabs& prefabs_;
    engine::WeakRef<engine::GameObject> environment_, bricks_, balls_, launcher_;
    engine::WeakRef<engine::ObjectPool> ballPool_;
    engine::WeakRef<BallDragController> drag_;
    std::array<engine::WeakRef<engine::LineRenderer>, kGuideLines> guide_;
    engine::WeakRef<engine::SpriteRenderer> ghost_;
};

}  // namespace Trelix6
