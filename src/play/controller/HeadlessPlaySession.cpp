/*
 * Assembles a playable game from the runtime, the recording screens and services, a board scene
 * and a GameManager, then lets a driver step frames and fire by angle.
 */
#include "play/controller/HeadlessPlaySession.h"

#include <cmath>

#include "data/manager/DataManager.h"
#include "engine/GameObject.h"
#include "engine/base/Mathf.h"
#include "play/aim/BallDragController.h"
#include "play/controller/PlayTablesLoader.h"

namespace Trelix6 {

HeadlessPlaySession::HeadlessPlaySession(const Options& options) : runtime_(options) {
    // Needs the DataManager that the runtime's constructor has just initialized.
    PlayTablesLoader::Fill(tables_, DataManager::Instance());
    board_ = std::make_unique<PlayBoardScene>(Engine());

    GameManagerContext context;
    context.Play.Hud = &screens_;
    context.Play.Services = &services_;
    context.Play.Tables = &tables_;
    context.Screens = &screens_;
    context.Services = &services_;
    board_->FillContext(context);
    engine::GameObject& object = Engine().createObject("GameManager");
    manager_ = &object.addComponent<GameManager>(std::move(context));
}

HeadlessPlaySession::~HeadlessPlaySession() {
    // The world ends before the engine does, and both while the screens, services and tables that
    // the manager's context points to still exist.
    if (GameManager* gm = manager_.get()) gm->TheWorld().TerminateWorld();
    runtime_.Shutdown();
}

void HeadlessPlaySession::Step(float dt) { Engine().step(dt); }

// Tests before each step and once after the last: maxFrames 3 gives at most 3 steps and 4 tests,
// and 0 only tests.
bool HeadlessPlaySession::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(dt);
    }
    return done();
}

void HeadlessPlaySession::Fire(float degrees) {
    BallDragController& drag = board_->DragController();
    const float r = degrees * engine::Mathf::Deg2Rad;
    const engine::Vector3 launcher = board_->Launcher().transform().position();
    // Zero degrees aims straight up and 90 gives (1, 0), to the right. The shot then uses the
    // controller's own Direction, not this raw vector.
    drag.UpdateIndicator(launcher + engine::Vector3{std::sin(r), std::cos(r), 0.0f});
    if (drag.OnFireAction) drag.OnFireAction(drag.Direction().xy());
}

}  // namespace Trelix6
