/*
 * Builds the ground that play runs on in a fixed order: engine, random seed, resource store,
 * tables, then player record. The static managers it configures are shared by the whole process,
 * so two live runtimes would overwrite each other's setup.
 */
#include "play/controller/HeadlessPlayRuntime.h"

#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/base/FileStore.h"
#include "engine/base/PreferenceStore.h"
#include "engine/base/ResourceStore.h"
#include "engine/base/StorageFolders.h"
#include "framework/randomize/Selector.h"

namespace Trelix6 {

HeadlessPlayRuntime::HeadlessPlayRuntime(const Options& options) : engine_(std::make_unique<engine::Engine>()) {
    engine_->makeCurrent();
    Net::Orvane::Randomize::Selector::SeedAndReset(options.Seed);

    resources_ = std::make_shared<engine::ResourceStore>(options.Assets);
    // Loads complete in the first pump after they were asked for, whatever the disk does.
    resources_->setCompleteOnNextPump(true);
    // The hook holds its own shared pointer, so the store lives as long as the hook does.
    engine_->addHook(engine::Engine::Phase::Routines, [store = resources_] { store->pump(); });

    DataManagerContext data;
    data.Resources = resources_;
    DataManager::Configure(data);
    DataManager::Initialize();

    files_ = std::make_shared<engine::FileStore>(engine::StorageFolders::underDataDir(options.DataFolder));
    files_->prepare();
    UserDataContext user;
    user.Files = files_;
    user.Preferences = std::make_shared<engine::PreferenceStore>(*files_);
    user.DeviceUniqueIdentifier = options.DeviceUniqueIdentifier;
    user.ApplicationVersion = "0.0.0";
    UserData::Configure(user);
    UserData::Initialize();
}

HeadlessPlayRuntime::~HeadlessPlayRuntime() { Shutdown(); }

void HeadlessPlayRuntime::Shutdown() {
    // An explicit call followed by the destructor tears down only once.
    if (!running_) return;
    running_ = false;
    // The engine goes first, so its teardown can still reach the record and the tables. Engine()
    // must not be used afterwards, since the pointer is null.
    engine_.reset();
    UserData::ResetForTests();
    DataManager::ResetForTests();
    Net::Orvane::Randomize::Selector::ResetForTests();
}

}  // namespace Trelix6
