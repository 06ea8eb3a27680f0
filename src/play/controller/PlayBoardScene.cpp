#include "play/controller/PlayBoardScene.h"

#include "engine/anim/LineRenderer.h"
#include "engine/colliders/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/board/PlayArena.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"

namespace Trelix6 {

PlayBoardScene::PlayBoardScene(engine::Engine& engine) {
    engine::GameObject& root = engine.createObject("GameEnvironment");
    root_ = &root;
    // A broadphase grid over the play area keeps casts cheap on a full board.
    const float half = Constant::GameBoardXMidOffset;
    engine::Physics2D::UseGrid(engine::Rect{-half - 1.0f, kReturnLineY - 1.0f, 2.0f * half + 2.0f, 12.8f},
                               Constant::GameGridSize);
    PlayArena::Build(root.createChild("Bounds"), {0.0f, kReturnLineY}, PlaySceneRefs{}.BricksStartPoint);
    bricks_ = &root.createChild("Bricks");
    balls_ = &root.createChild("Balls");

    engine::GameObject& launcher = root.createChild("FirstBallIndic");
    launcher.addComponent<engine::SpriteRenderer>();
    launcher_ = &launcher;

    engine::GameObject& camera = root.createChild("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0.0f, 0.0f, -10.0f});
    camera.addComponent<engine::Camera>();
    camera_ = &camera;

    engine::GameObject& pool = root.createChild("ObjectBallPool");
    auto& ballPool = pool.addComponent<engine::ObjectPool>();
    ballPool.setTemplateName("ObjectBall");
    ballPool.setFactory([this](engine::GameObject& holder) -> engine::GameObject* {
        ObjectBall* ball = CreateBall(holder);
        return ball ? &ball->gameObject() : nullptr;
    });
    ballPool_ = &ballPool;

    buildDragController();
}

void PlayBoardScene::buildDragController() {
    engine::GameObject& area = root_.get()->createChild("BallDragController");
    auto& drag = area.addComponent<BallDragController>();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& line = area.createChild(i == 0 ? "DotLine" : "ReflectLine");
        auto& renderer = line.addComponent<engine::LineRenderer>();
        renderer.setUseWorldSpace(false);
        renderer.setEnabled(false);
        drag.TheLineRenderers[static_cast<std::size_t>(i)] = &renderer;
    }
    engine::GameObject& ghost = area.createChild("ReflectBall");
    auto& sprite = ghost.addComponent<engine::SpriteRenderer>();
    sprite.setEnabled(false);
    drag.RelfectBallSprRenderer = &sprite;
    drag.FirstBallIndicTrans = launcher_;
    drag.TheCamera = camera_.get()->getComponent<engine::Camera>();
    drag_ = &drag;
}

ObjectBrick* PlayBoardScene::CreateBrick(const BlockData& block, engine::GameObject& parent) {
    return prefabs_.CreateBrick(block, parent);
}

ObjectBall* PlayBoardScene::CreateBall(engine::GameObject& parent) { return prefabs_.CreateBall(parent); }

engine::GameObject* PlayBoardScene::CreateIronBlock(engine::GameObject& parent) {
    return prefabs_.CreateIronBlock(parent);
}

void PlayBoardScene::FillContext(GameManagerContext& context) {
    PlaySceneRefs& play = context.Play.Scene;
    play.BricksTransform = bricks_;
    play.BallTransform = balls_;
    play.FirstBallIndicTrans = launcher_;
    play.GameEnvironmentTransform = root_;
    play.ObjectBallPool = ballPool_;
    context.Play.Prefabs = this;
    context.Scene.BallStartPoint = {0.0f, kReturnLineY, 0.0f};
    context.Scene.TheBallDragController = drag_;
}

}  // namespace Trelix6
