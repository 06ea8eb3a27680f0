/*
 * Builds the playing field as child objects once the component is created, then wires it to the
 * game controller. The art, the clip rectangle and the warning strip are all derived from the same
 * half width, top and return line, so they share their edges. Construction goes from environment
 * to HUD, touch area and guide and ends with the controller, whose context collects pointers to
 * what was built before it. Those pointers reach into this object's screens and tables, so
 * teardown destroys the controller before it unbinds the HUD and the screens.
 */
#include "screens/play/board/PlayBoard.h"

#include "data/manager/DataManager.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/anim/LineRenderer.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldClip.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "play/aim/BallDragController.h"
#include "play/board/BoardBuilder.h"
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
    // An empty object replaces a null one, so code that holds the ports can test each port without
    // first testing the pointer.
    if (!config_.Ports) config_.Ports = std::make_shared<PlayScreenPorts>();
    screens_ = std::make_unique<PlayScreens>(hud_, config_.Ports);
}

PlayBoard::~PlayBoard() = default;

GameManager* PlayBoard::Manager() const { return manager_.get(); }

BallDragController* PlayBoard::DragController() const { return builder_.DragController(); }

void PlayBoard::onCreate() {
    const PlaySceneRefs defaults;
    const float half = Constant::GameBoardXMidOffset;
    const float top = BoardBuilder::TopY();
    const float returnLine = BoardBuilder::kReturnLineY;

    engine::GameObject& root = gameObject().createChild("GameEnvironment");
    // Has to run first: the clip and the HUD below dereference the brick container and the
    // launcher that the builder makes here.
    builder_.BuildEnvironment(root);
    buildBoardArt(root, top);
    // Bricks still waiting above the board (rows not yet dropped in, the upper part of a big
    // brick) are cut at its top line, so they never cover the heads-up panel.
    builder_.Bricks()->addComponent<engine::WorldClip>().setRect(
        {-half - 1.0f, returnLine - 2.0f, 2.0f * half + 2.0f, top - (returnLine - 2.0f)});

    BoardHud::Layout layout;
    layout.BricksStartX = defaults.BricksStartPoint.x;
    layout.WarningCentre = defaults.BricksStartPoint + engine::Vector2{half - 0.32f, 0.0f};
    layout.WarningSize = {2.0f * half, Constant::GameGridSizeY};
    hud_.Build(root, *builder_.Launcher(), layout);

    // Creates the drag controller, so it must precede buildManager, which gives that controller
    // its camera.
    buildTouchArea();
    styleGuide();
    buildManager();
}

void PlayBoard::buildBoardArt(engine::GameObject& root, float top) {
    const float half = Constant::GameBoardXMidOffset;
    const float bottom = BoardBuilder::kReturnLineY;
    engine::GameObject& art = root.createChild("BoardArt");
    // The back spans both edges: with top at 4 and bottom at -4 it would be centred at 0 and 8
    // high.
    boardSprite(art, "Back", {0.0f, (top + bottom) * 0.5f}, {2.0f * half, top - bottom}, kBoardBack,
                BoardSorting::kBoardBack);
    // Each line is 0.04 thick and centred 0.02 outside its edge, so its inner side touches the
    // edge and takes nothing from the playing area.
    boardSprite(art, "UpperLine", {0.0f, top + 0.02f}, {2.0f * half, 0.04f}, kBoardLine, BoardSorting::kBoardBack + 1);
    boardSprite(art, "LowerLine", {0.0f, bottom - 0.02f}, {2.0f * half, 0.04f}, kBoardLine,
                BoardSorting::kBoardBack + 1);
}

// A screen-wide, see-through catcher under every other canvas: presses and releases aim.
void PlayBoard::buildTouchArea() {
    engine::GameObject& canvasObject = gameObject().createChild("BoardTouchCanvas");
    auto& canvas = canvasObject.addComponent<engine::Canvas>();
    canvas.setSortingOrder(-100);
    canvasObject.addComponent<engine::GraphicRaycaster>();
    engine::GameObject& area = canvasObject.createChild("BallDragController");
    engine::RectTransform& rt = engine::RectTransform::of(area);
    // Anchors at opposite corners with no extra size make the area follow the canvas at any
    // resolution.
    rt.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.setSizeDelta({0.0f, 0.0f});
    auto& image = area.addComponent<engine::Image>();
    image.setColor({0.0f, 0.0f, 0.0f, 0.0f});
    builder_.BuildDragController(area);
}

// The guide's dotted line, its bounce line and the ghost ball where the ball meets a wall.
void PlayBoard::styleGuide() {
    for (int i = 0; i < BoardBuilder::kGuideLines; ++i) {
        engine::LineRenderer& renderer = *builder_.GuideLine(i);
        // The first line keeps an even width of 0.05; the later ones taper from 0.04 to 0.02 along
        // their length.
        renderer.setWidth(i == 0 ? 0.05f : 0.04f, i == 0 ? 0.05f : 0.02f);
        renderer.setColor(kGuide, kGuide);
        renderer.setSortingOrder(BoardSorting::kGuide);
    }
    engine::SpriteRenderer& ghost = *builder_.GhostBall();
    ghost.setStyleId("circle");
    ghost.setSize({0.2f, 0.2f});
    ghost.setColor({1.0f, 1.0f, 1.0f, 0.45f});
    ghost.setSortingOrder(BoardSorting::kGuide);
}

void PlayBoard::buildManager() {
    // A missing data manager is logged but does not stop the build: the controller is still
    // created, with the tables left as they were constructed.
    if (DataManager::HasInstance())
        PlayTablesLoader::Fill(tables_, DataManager::Instance());
    else
        engine::Log::error("PlayBoard: no data manager; the board has no tables");

    GameManagerContext context;
    // Filled before the assignments below, so the values set here win wherever both write the same
    // field.
    builder_.FillContext(context);
    context.Play.Hud = screens_.get();
    context.Play.Services = config_.PlayServices;
    // Points at a member, not a copy, so the controller must not outlive this board.
    context.Play.Tables = &tables_;
    context.Play.IsGameState = config_.IsGameState ? config_.IsGameState : [] { return true; };
    context.Screens = screens_.get();
    context.Services = config_.Services;
    context.Scene.IndicDefaultMat = kGuide;

    // A root of the board's own scene, which the controller then keeps across loads.
    engine::Scene* scene = gameObject().scene();
    engine::GameObject& go = scene ? scene->createRoot("GameManager") : engine::Engine::get().createObject("GameManager");
    // The context is moved from here and must not be read afterwards.
    GameManager& manager = go.addComponent<GameManager>(std::move(context));
    manager_ = &manager;
    // The screens were already handed to the controller through the context; binding now closes
    // the loop in the other direction, which needs the finished controller.
    hud_.Bind(&manager);
    screens_->Bind(&manager);
    if (BallDragController* drag = builder_.DragController())
        drag->TheCamera = engine::Camera::main(engine::Engine::get());
}

void PlayBoard::onDestroy() {
    // The controller points into this board; it goes with it.
    if (GameManager* manager = manager_.get()) engine::Engine::get().destroy(manager->gameObject());
    // Done even when the controller has already gone, so neither side keeps a stale pointer to it.
    hud_.Bind(nullptr);
    screens_->Bind(nullptr);
}

}  // namespace Trelix6
