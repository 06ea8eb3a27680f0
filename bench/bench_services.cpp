// The outside services' cost to the frame: their per-frame poll with nothing to do, and
// draining a queue of 1,000 stage-result reports against a loopback server that answers at
// once (the 5 s spacing between sends set to 0, so the figure is the services' own time).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/manager/DataManager.h"
#include "data/save/PackedWebAPIRequestQueue.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/FileStore.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/net/HttpClient.h"
#include "engine/net/LoopbackServer.h"
#include "services/ads/ADManager.h"
#include "services/banner/GameMasterManager.h"
#include "services/desktop/DesktopAdSdk.h"
#include "services/report/AccountManager.h"
#include "services/report/NetworkHelper.h"
#include "support/TempFolder.h"

namespace {

// Wires the services to a headless engine, with one HTTP client shared by the report sender and
// the banner feed. Both benchmarks build their own copy, and since the services are singletons
// only one may exist at a time.
struct ServicesSetup {
    engine::HeadlessBackend backend;
    engine::Engine engine;
    const trelix::test::TempFolder scratch{"trelix-bench-services", trelix::test::TempFolder::memoryBase()};
    const std::filesystem::path folder = scratch.path();
    std::shared_ptr<engine::FileStore> files;
    std::shared_ptr<engine::HttpClient> http = std::make_shared<engine::HttpClient>(engine::HttpClient::Mode::Settled);
    std::shared_ptr<Net::Orvane::Service::DesktopAdSdk> ads;

    explicit ServicesSetup(const std::string& apiUri) {
        engine::Log::setConsoleEnabled(false);
        engine.makeCurrent();
        engine.setBackend(&backend);
        engine.setActiveScene(engine.createScene("Main", 1));
        // The hook holds its own shared pointer, so the client lives as long as the hook does.
        // Each engine step then polls it in the Routines phase.
        engine.addHook(engine::Engine::Phase::Routines, [h = http] { h->poll(); });
        const char* assets = std::getenv("TRELIX_ASSETS");
        Trelix6::DataManagerContext data;
        data.Resources = std::make_shared<engine::ResourceStore>(assets ? assets : "build/default/assets");
        Trelix6::DataManager::Configure(data);
        files = std::make_shared<engine::FileStore>(engine::StorageFolders::underDataDir(folder));
        files->prepare();
        Trelix6::UserDataContext user;
        user.Files = files;
        user.DeviceUniqueIdentifier = "bench";
        user.ApplicationVersion = "1.0.0";
        Orvane::NetworkHelperContext reports;
        reports.Http = http;
        reports.ApiUri = apiUri;
        reports.CheckSeconds = 0.0f;
        Orvane::NetworkHelper::Configure(reports);
        // The hook is called from user data, so NetworkHelper is configured first and the hook is
        // in place before the context is handed to Configure.
        user.Hooks.StartRequestSender = [] { Orvane::NetworkHelper::Instance().Init(); };
        Trelix6::UserData::Configure(user);
        Trelix6::UserData::Initialize();

        ads = std::make_shared<Net::Orvane::Service::DesktopAdSdk>(Net::Orvane::Service::DesktopAdSdk::Mode::Auto, engine);
        Net::Orvane::Service::ADManagerContext adContext;
        adContext.Sdk = ads;
        Net::Orvane::Service::ADManager::Configure(adContext);
        Net::Orvane::Service::ADManager::Instance().Init();
        Trelix6::GameMasterManagerContext feed;
        feed.Http = http;
        feed.Files = files;
        Trelix6::GameMasterManager::Configure(feed);
        // Creates the feed during set-up, so its construction is not charged to a timed loop.
        Trelix6::GameMasterManager::Instance();
    }
    // Services that work on user data are reset before it, and game data goes last. AccountManager
    // is not touched by the constructor, but the drain benchmark brings it up through Instance, so
    // it is reset here too.
    ~ServicesSetup() {
        Net::Orvane::Service::ADManager::ResetForTests();
        Trelix6::GameMasterManager::ResetForTests();
        Orvane::NetworkHelper::ResetForTests();
        Orvane::AccountManager::ResetForTests();
        Trelix6::UserData::ResetForTests();
        Trelix6::DataManager::ResetForTests();
    }
    void frame() {
        ads->Tick(1.0f / 70.0f);
        engine.step(1.0f / 70.0f);
    }
};

// What the services add to every frame once they are idle: the HTTP poll, the main-thread
// queue, the banner feed's step and the desktop ad SDK's tick.
void BM_ServicesPollWithNothingToDo(benchmark::State& state) {
    ServicesSetup setup("");
    // 300 frames of 1/70 s are about 4.3 s of game time.
    for (int i = 0; i < 300; ++i) setup.frame();  // the SDK started and both ads loaded
    Trelix6::GameMasterManager& feed = Trelix6::GameMasterManager::Instance();
    for (auto _ : state) {
        // The services are called directly and not through frame, which keeps the rest of the
        // engine's step out of the figure.
        setup.http->poll();
        setup.engine.mainThread().drain();
        feed.update();
        setup.ads->Tick(1.0f / 70.0f);
    }
}
BENCHMARK(BM_ServicesPollWithNothingToDo)->Unit(benchmark::kNanosecond);

void BM_DrainThousandReports(benchmark::State& state) {
    LoopbackServer server;
    // Atomic because the server runs its handlers on other threads than the one that reads the
    // count.
    std::atomic<int> answered{0};
    server.http().Post(R"(/api3/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++answered;
        res.set_content(R"({"STATUS":true})", "application/json");
    });
    server.start();
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed by hand while the clock is stopped.
        auto setup = std::make_unique<ServicesSetup>(server.url());
        Trelix6::StageResultReport report;
        report.BundleID = "com.trelix.game";
        for (int i = 0; i < 1000; ++i) {
            // Levels 0 to 999 make every report different.
            report.Level = i;
            Orvane::AccountManager::Instance().LevelSet(report, {});
        }
        // Cleared once the reports are queued, so that the count belongs to this pass.
        answered = 0;
        state.ResumeTiming();
        int frames = 0;
        const auto& queue = Trelix6::UserData::Instance().ThePackedLocalOnlyData()->TheWebAPIRequestQueue->TheQueue;
        // The frame limit ends the loop if the queue never empties. The request and its reply
        // cross threads, so the number of frames needed can vary from run to run.
        while (!queue->empty() && frames < 100000) {
            setup->frame();
            ++frames;
        }
        state.PauseTiming();
        // Both conditions are needed: an empty queue alone would not show that the reports reached
        // the server. A retry could push the count past 1,000, hence the test for fewer.
        if (!queue->empty() || answered < 1000) state.SkipWithError("the queue did not drain");
        state.counters["frames"] = frames;
        // Torn down before the clock starts again. Left to the end of the scope, the teardown
        // would be timed, and the queue reference must not be used after this point.
        setup.reset();
        state.ResumeTiming();
    }
}
// Real time is used because the main thread waits on the server's threads, whose work its own CPU
// time would miss. Three fixed iterations limit the untimed set-up, which is repeated for each.
BENCHMARK(BM_DrainThousandReports)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
