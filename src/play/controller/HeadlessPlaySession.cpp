#include "play/controller/HeadlessPlaySession.h"

#include <cmath>

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/base/FileStore.h"
#include "engine/base/Mathf.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/ResourceStore.h"
#include "engine/base/StorageFolders.h"
#include "framework/randomize/Selector.h"
#include "play/aim/BallDragController.h"
#include "play/controller/PlayTablesLoader.h"

namespace Trelix6 {

HeadlessPlaySession::HeadlessPlaySession(const Options& options) : engine_(std::make_unique<engine::Engine>()) {
    engine_->makeCurrent();
    Net::Orvane::Randomize::Selector::SeedAndReset(options.Seed);

    resources_ = std::make_shared<engine::ResourceStore>(options.Assets);
    // Loads complete in the first pump after they were asked for, whatever the disk does.
    engine_->addHook(engine::Engine::Phase::Routines, [store = resources_] {
        store->waitForReads();
        store->pump();
    });

    DataManagerContext data;
    data.Resources = resources_;
    DataManager::Configure(data);
    DataManager::Initialize();

    files_ = std::make_shared<engine::FileStore>(engine::StorageFolders::underDataDir(options.DataFolder));
    files_->prepare();
    UserDataContext user;
    user.Files = files_;
    user.Preferences = std::make_shared<engine::PreferenceStore>(*files_);
    user.DeviceUniqueIdentifier = "headless";
    user.ApplicationVersion = "0.0.0";
    UserData::Configure(user);
    UserData::Initialize();

    PlayTablesLoader::Fill(tables_, DataManager::Instance());
    board_ = std::make_unique<PlayBoardScene>(*engine_);

    GameManagerContext context;
    context.Play.Hud = &screens_;
    context.Play.Services = &services_;
    context.Play.Tables = &tables_;
    context.Screens = &screens_;
    context.Services = &services_;
    board_->FillContext(context);
    engine::GameObject& object = engine_->createObject("GameManager");
    manager_ = &object.addComponent<GameManager>(std::move(context));
}

HeadlessPlaySession::~HeadlessPlaySession() {
    if (GameManager* gm = manager_.get()) gm->TheWorld().TerminateWorld();
    engine_.reset();
    UserData::ResetForTests();
    DataManager::ResetForTests();
    Net::Orvane::Randomize::Selector::Reset();
}

void HeadlessPlaySession::Step(float dt) { engine_->step(dt); }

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
    drag.UpdateIndicator(launcher + engine::Vector3{std::sin(r), std::cos(r), 0.0f});
    if (drag.OnFireAction) drag.OnFireAction(drag.Direction().xy());
}

}  // namespace Trelix6
