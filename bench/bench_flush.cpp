// The late-frame flush of a dirty player record: serialise and write "/upd" (and the
// device-only "/lod"). The data folder lives on tmpfs when there is one, so the figure
// leaves out the disk's sync.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/flow/ApplicationManager.h"
#include "data/manager/DataManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "support/TempFolder.h"

namespace {

// Brings up a headless game with a new player record in a scratch folder. The singletons are
// configured in order of dependence: game data, then user data, then the application manager,
// which is initialised last.
struct FlushSetup {
    engine::HeadlessBackend backend;
    engine::Engine engine;
    const trelix::test::TempFolder scratch{"trelix-bench-flush", trelix::test::TempFolder::memoryBase()};
    // Reads scratch, so it must stay declared after it.
    const std::filesystem::path folder = scratch.path();

    FlushSetup() {
        engine::Log::setConsoleEnabled(false);
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        // Without the variable the path is relative, so the benchmark then has to be started from
        // the folder that holds build.
        const char* assets = std::getenv("TRELIX_ASSETS");
        Trelix6::DataManagerContext data;
        data.Resources = std::make_shared<engine::ResourceStore>(assets ? assets : "build/default/assets");
        Trelix6::DataManager::Configure(data);
        auto files = std::make_shared<engine::FileStore>(engine::StorageFolders::underDataDir(folder));
        files->prepare();
        Trelix6::UserDataContext user;
        user.Files = files;
        user.DeviceUniqueIdentifier = "bench";
        user.ApplicationVersion = "1.0.0";
        Trelix6::UserData::Configure(user);
        Trelix6::ApplicationManager::Initialize();
        engine.step(1.0f / 70.0f);  // the first flush writes both new files
    }
    // The body runs before the members are destroyed, so the singletons go in reverse order of
    // set-up while the engine, backend and scratch folder still exist.
    ~FlushSetup() {
        Trelix6::ApplicationManager::ResetForTests();
        Trelix6::UserData::ResetForTests();
        Trelix6::DataManager::ResetForTests();
    }
};

void BM_LateFrameFlushOfDirtyRecord(benchmark::State& state) {
    FlushSetup setup;
    Trelix6::ApplicationManager& app = Trelix6::ApplicationManager::Instance();
    Trelix6::UserData& user = Trelix6::UserData::Instance();
    for (auto _ : state) {
        // Each pass must mark the record again, because the flush clears the mark and the next
        // LateFrame would have nothing to write.
        user.PropertyChanged();
        app.LateFrame();
        // Catches a flush that did not go through, which would otherwise show up as a very fast
        // time.
        if (user.IsDirtyUserData()) state.SkipWithError("the record stayed dirty");
    }
}
BENCHMARK(BM_LateFrameFlushOfDirtyRecord)->Unit(benchmark::kMicrosecond);

// The baseline for the benchmark above: the set-up's step has already flushed, and nothing here
// marks the record again.
void BM_LateFrameFlushWithNothingDirty(benchmark::State& state) {
    FlushSetup setup;
    Trelix6::ApplicationManager& app = Trelix6::ApplicationManager::Instance();
    for (auto _ : state) app.LateFrame();
}
BENCHMARK(BM_LateFrameFlushWithNothingDirty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
