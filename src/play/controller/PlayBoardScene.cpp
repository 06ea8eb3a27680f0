#include "play/controller/PlayBoardScene.h"

#include "engine/anim/LineRenderer.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/colliders/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/brick/ObjectBrick.h"
#include "play/core/Constant.h"

namespace Trelix6 {

namespace {

void addBox(engine::GameObject& parent, const char* name, int layer, engine::Vector2 centre, engine::Vector2 size) {
    engine::GameObject& box = parent.createChild(name);
    box.setLayer(layer);
    box.transform().setPosition({centre.x, centre.y, 0.0f});
    box.addComponent<engine::BoxCollider2D>(size).syncTransform();
}

}  // namespace

PlayBoardScene::PlayBoardScene(engine::Engine& engine) {
    engine::GameObject& root = engine.createObject("GameEnvironment");
    root_ = &root;
    // A broadphase grid over the play area keeps casts cheap on a full board.
    engine::Physics2D::UseGrid(engine::Rect{-kBoardHalfWidth - kWallThickness, kReturnLineY - kWallThickness,
                                            2.0f * (kBoardHalfWidth + kWallThickness), 12.8f},
                               Constant::GameGridSize);
    buildWalls();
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

void PlayBoardScene::buildWalls() {
    engine::GameObject& walls = root_.get()->createChild("Bounds");
    const float half = kBoardHalfWidth, t = kWallThickness;
    const float midY = (kTopY + kReturnLineY) / 2.0f;
    const float height = kTopY - kReturnLineY + 2.0f * t;
    addBox(walls, "LeftBound", Constant::LayerSideUpBound, {-half - t / 2.0f, midY}, {t, height});
    addBox(walls, "RightBound", Constant::LayerSideUpBound, {half + t / 2.0f, midY}, {t, height});
    addBox(walls, "UpBound", Constant::LayerSideUpBound, {0.0f, kTopY + t / 2.0f}, {2.0f * half, t});
    addBox(walls, "ReturnBound", Constant::LayerReturnBound, {0.0f, kReturnLineY - t / 2.0f}, {2.0f * half, t});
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
    engine::GameObject& obj = parent.createChild("Brick_" + block.ID.value_or(""));
    obj.setLayer(Constant::LayerObjectBrick);
    const float side = Constant::GameGridSize - Constant::GameGridMarginSize;
    obj.addComponent<engine::BoxCollider2D>(engine::Vector2{side, side});
    return &obj.addComponent<ObjectBrick>();
}

ObjectBall* PlayBoardScene::CreateBall(engine::GameObject& parent) {
    engine::GameObject& obj = parent.createChild("ObjectBall");
    return &obj.addComponent<ObjectBall>();
}

engine::GameObject* PlayBoardScene::CreateIronBlock(engine::GameObject& parent) {
    engine::GameObject& obj = parent.createChild("ItemIronBlock");
    obj.setLayer(Constant::LayerItemIronBlock);
    obj.addComponent<engine::BoxCollider2D>(
        engine::Vector2{Constant::GameItemIronBlockSize, Constant::GameGridSize - Constant::GameGridMarginSize});
    return &obj;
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
