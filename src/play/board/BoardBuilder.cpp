/*
 * Assembles the objects a board needs and hands references to them on. BuildEnvironment comes
 * first, because BuildDragController hangs its guide lines and ghost ball on the launcher and
 * environment kept there. FillContext then copies the kept references, the prefabs and the launch
 * point into the game's context, so it belongs after both. The members are weak references: the
 * objects belong to the environment's tree, not to the builder.
 */
#include "play/board/BoardBuilder.h"

#include "engine/colliders/Physics2D.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/board/PlayArena.h"
#include "play/core/Constant.h"
#include "play/world/PlaySceneRefs.h"

namespace Trelix6 {

float BoardBuilder::TopY() {
    // The same sum as `top` in PlayArena::Build, so the two must change together: 12.5 rows above
    // the centre of row 0 is the upper edge of row 12.
    return PlaySceneRefs{}.BricksStartPoint.y + Constant::GameGridSizeY * PlayArena::kTopRows;
}

void BoardBuilder::BuildEnvironment(engine::GameObject& environment) {
    // A broadphase grid over the play area keeps casts cheap on a full board. Its cells are
    // the bricks' cells, one spare column beside each wall and a spare row below the first, so
    // each brick is listed in one cell only.
    const float half = Constant::GameBoardXMidOffset;
    const float cell = Constant::GameGridSize;
    const engine::Vector2 firstCell = PlaySceneRefs{}.BricksStartPoint;
    engine::Physics2D::UseGrid(
        engine::Rect{firstCell.x - 1.5f * cell, firstCell.y - 1.5f * cell, 2.0f * half + 2.0f * cell, 20.0f * cell},
        cell);
    environment_ = &environment;
    PlayArena::Build(environment.createChild("Bounds"), {0.0f, kReturnLineY}, PlaySceneRefs{}.BricksStartPoint);
    bricks_ = &environment.createChild("Bricks");
    balls_ = &environment.createChild("Balls");
    engine::GameObject& launcher = environment.createChild("FirstBallIndic");
    launcher.transform().setPosition({0.0f, kReturnLineY, 0.0f});
    launcher_ = &launcher;

    auto& pool = environment.createChild("ObjectBallPool").addComponent<engine::ObjectPool>();
    pool.setTemplateName("ObjectBall");
    // The capture binds to the prefabs object itself, not to this builder, so the factory keeps
    // working after the builder is gone, as long as the prefabs live.
    pool.setFactory([&prefabs = prefabs_](engine::GameObject& holder) -> engine::GameObject* {
        ObjectBall* ball = prefabs.CreateBall(holder);
        return ball ? &ball->gameObject() : nullptr;
    });
    ballPool_ = &pool;
}

BallDragController& BoardBuilder::BuildDragController(engine::GameObject& area) {
    auto& drag = area.addComponent<BallDragController>();
    engine::GameObject& launcher = *launcher_.get();
    for (int i = 0; i < kGuideLines; ++i) {
        engine::GameObject& line = launcher.createChild(i == 0 ? "DotLine" : "ReflectLine");
        auto& renderer = line.addComponent<engine::LineRenderer>();
        renderer.setUseWorldSpace(false);
        // The lines and the ghost ball start hidden; building the controller must not show an aim
        // before there is one.
        renderer.setEnabled(false);
        drag.TheLineRenderers[static_cast<std::size_t>(i)] = &renderer;
        guide_[static_cast<std::size_t>(i)] = &renderer;
    }
    auto& ghost = environment_.get()->createChild("ReflectBall").addComponent<engine::SpriteRenderer>();
    ghost.setEnabled(false);
    drag.RelfectBallSprRenderer = &ghost;
    ghost_ = &ghost;
    drag.FirstBallIndicTrans = launcher_;
    drag_ = &drag;
    return drag;
}

// Copies whatever has been built so far: before BuildDragController the context would get an empty
// drag controller reference.
void BoardBuilder::FillContext(GameManagerContext& context) const {
    PlaySceneRefs& play = context.Play.Scene;
    play.BricksTransform = bricks_;
    play.BallTransform = balls_;
    play.FirstBallIndicTrans = launcher_;
    play.GameEnvironmentTransform = environment_;
    play.ObjectBallPool = ballPool_;
    context.Play.Prefabs = &prefabs_;
    context.Scene.BallStartPoint = {0.0f, kReturnLineY, 0.0f};
    context.Scene.TheBallDragController = drag_;
}

}  // namespace Trelix6
