#include "screens/play/board/PlayBoard.h"

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Log.h"
#include "engine/colliders/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "play/aim/BallDragController.h"
#include "play/ball/ObjectBall.h"
#include "play/board/PlayArena.h"
#include "play/controller/GameManager.h"
#include "play/controller/PlayTablesLoader.h"
#include "play/core/Constant.h"
#include "screens/play/board/BoardSorting.h"

namespace Trelix6 {

namespace {

constexpr engine::Color kBoardBack{0.15f, 0.17f, 0.19f, 1.0f};
constexpr engine::Color kBoardLine{0.42f, 0.46f, 0.52f, 1.0f};
constexpr engine::Color kGuide{1.0f, 1.0f, 1.0f, 0.75f};

engine::SpriteRenderer& boardSprite(engine::GameObject& parent, const char* name, engine::Vector2 centre,
                                    engine::Vector2 size, engine::Color color, int order) {
    engine::GameObject& go = parent.createChild(name);
    go.transform().setLocalPosition({centre.x, centre.y, 0.0f});
    auto& s = go.addComponent<engine::SpriteRenderer>();
    s.setStyleId("rect");
    s.setSize(size);
    s.setColor(color);
    s.setSortingOrder(order);
    return s;
}

}  // namespace

PlayBoard::PlayBoard(Config config) : config_(std::move(config)) {
    if (!config_.Ports) config_.Ports = std::make_shared<PlayScreenPorts>();
    screens_ = std::make_unique<PlayScreens>(hud_, config_.Ports);
}

PlayBoard::~PlayBoard() = default;

GameManager* PlayBoard::Manager() const { return manager_.get(); }

BallDragController* PlayBoard::DragController() const { return drag_.get(); }

void PlayBoard::onCreate() {
    const PlaySceneRefs defaults;
    const float half = Constant::GameBoardXMidOffset;
    const float top = defaults.BricksStartPoint.y + Constant::GameGridSizeY * kBoardTopRows;
    // A broadphase grid over the play area keeps casts cheap on a full board.
    engine::Physics2D::UseGrid(engine::Rect{-half - 1.0f, kReturnLineY - 1.0f, 2.0f * half + 2.0f, 12.8f},
                               Constant::GameGridSize);

    engine::GameObject& root = gameObject().createChild("GameEnvironment");
    environment_ = &root;
    PlayArena::Build(root.createChild("Bounds"), {0.0f, kReturnLineY}, defaults.BricksStartPoint);
    buildBoardArt(root, top);
    bricks_ = &root.createChild("Bricks");
    balls_ = &root.createChild("Balls");
    launcher_ = &root.createChild("FirstBallIndic");
    launcher_.get()->transform().setPosition({0.0f, kReturnLineY, 0.0f});
    buildBallPool(root);

    BoardHud::Layout layout;
    layout.BricksStartX = defaults.BricksStartPoint.x;
    layout.WarningCentre = defaults.BricksStartPoint + engine::Vector2{half - 0.32f, 0.0f};
    layout.WarningSize = {2.0f * half, Constant::GameGridSizeY};
    hud_.Build(root, *launcher_.get(), layout);

    buildTouchArea();
    buildGuide(root);
    buildManager();
}

void PlayBoard::buildBoardArt(engine::GameObject& root, float top) {
    const float half = Constant::GameBoardXMidOffset;
    engine::GameObject& art = root.createChild("BoardArt");
    const float height = top - kReturnLineY;
    boardSprite(art, "Back", {0.0f, (top + kReturnLineY) * 0.5f}, {2.0f * half, height}, kBoardBack,
                BoardSorting::kBoardBack);
    boardSprite(art, "UpperLine", {0.0f, top + 0.02f}, {2.0f * half, 0.04f}, kBoardLine, BoardSorting::kBoardBack + 1);
    boardSprite(art, "LowerLine", {0.0f, kReturnLineY - 0.02f}, {2.0f * half, 0.04f}, kBoardLine,
                BoardSorting::kBoardBack + 1);
}

void PlayBoard::buildBallPool(engine::GameObject& root) {
    auto& pool = root.createChild("ObjectBallPool").addComponent<engine::ObjectPool>();
    pool.setTemplateName("ObjectBall");
    pool.setFactory([this](engine::GameObject& holder) -> engine::GameObject* {
        ObjectBall* ball = prefabs_.CreateBall(holder);
        return ball ? &ball->gameObject() : nullptr;
    });
    ballPool_ = &pool;
}

// A screen-wide, see-through catcher under every other canvas: presses and releases aim.
void PlayBoard::buildTouchArea() {
    engine::GameObject& canvasObject = gameObject().createChild("BoardTouchCanvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.setSortingOrder(-100);
    canvasObject.addComponent<engine::GraphicRaycaster>();
    engine::GameObject& area = canvasObject.createChild("BallDragController");
    engine::RectTransform& rt = engine::RectTransform::of(area);
    rt.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    auto& image = area.addComponent<engine::Image>();
    image.setColor({0.0f, 0.0f, 0.0f, 0.0f});
    drag_ = &area.addComponent<BallDragController>();
}

// The guide's lines hang under the launcher, whose position their points are relative to.
void PlayBoard::buildGuide(engine::GameObject& root) {
    BallDragController& drag = *drag_.get();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& line = launcher_.get()->createChild(i == 0 ? "DotLine" : "ReflectLine");
        auto& renderer = line.addComponent<engine::LineRenderer>();
        renderer.setUseWorldSpace(false);
        renderer.setWidth(i == 0 ? 0.05f : 0.04f, i == 0 ? 0.05f : 0.02f);
        renderer.setColor(kGuide, kGuide);
        renderer.setSortingOrder(BoardSorting::kGuide);
        renderer.setEnabled(false);
        drag.TheLineRenderers[static_cast<std::size_t>(i)] = &renderer;
    }
    auto& ghost = root.createChild("ReflectBall").addComponent<engine::SpriteRenderer>();
    ghost.setStyleId("circle");
    ghost.setSize({0.2f, 0.2f});
    ghost.setColor({1.0f, 1.0f, 1.0f, 0.45f});
    ghost.setSortingOrder(BoardSorting::kGuide);
    ghost.setEnabled(false);
    drag.RelfectBallSprRenderer = &ghost;
    drag.FirstBallIndicTrans = launcher_;
}

void PlayBoard::buildManager() {
    if (DataManager::HasInstance())
        PlayTablesLoader::Fill(tables_, DataManager::Instance());
    else
        engine::Log::error("PlayBoard: no data manager; the board has no tables");

    GameManagerContext context;
    PlaySceneRefs& play = context.Play.Scene;
    play.BricksTransform = bricks_;
    play.BallTransform = balls_;
    play.FirstBallIndicTrans = launcher_;
    play.GameEnvironmentTransform = environment_;
    play.ObjectBallPool = ballPool_;
    context.Play.Hud = screens_.get();
    context.Play.Services = config_.PlayServices;
    context.Play.Tables = &tables_;
    context.Play.Prefabs = &prefabs_;
    context.Play.IsGameState = config_.IsGameState ? config_.IsGameState : [] { return true; };
    context.Screens = screens_.get();
    context.Services = config_.Services;
    context.Scene.BallStartPoint = {0.0f, kReturnLineY, 0.0f};
    context.Scene.TheBallDragController = drag_;
    context.Scene.IndicDefaultMat = kGuide;

    // A root of the board's own scene, which the controller then keeps across loads.
    engine::Scene* scene = gameObject().scene();
    engine::GameObject& go = scene ? scene->createRoot("GameManager") : engine::Engine::get().createObject("GameManager");
    GameManager& manager = go.addComponent<GameManager>(std::move(context));
    manager_ = &manager;
    hud_.Bind(&manager);
    screens_->Bind(&manager);
    if (BallDragController* drag = drag_.get()) drag->TheCamera = engine::Camera::main(engine::Engine::get());
}

void PlayBoard::onDestroy() {
    // The controller points into this board; it goes with it.
    if (GameManager* manager = manager_.get()) engine::Engine::get().destroy(manager->gameObject());
    hud_.Bind(nullptr);
    screens_->Bind(nullptr);
}

}  // namespace Trelix6
