/*
 * Times loading the game's data from built assets, once with every stage map and once with the
 * tables alone. Each pass drops the DataManager singleton, configures it again with a shared
 * ResourceStore and asks for the instance, so no pass reuses the manager of the one before. When
 * the assets are not there, a benchmark reports an error and returns before its loop.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/manager/DataManager.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"

using Trelix6::DataManager;
using Trelix6::DataManagerContext;
using Trelix6::GameModeType;

namespace {

// The built assets: $TRELIX_ASSETS, else ./assets (the build folder).
std::filesystem::path AssetsRoot() {
    return engine::ResourceStore::defaultRoot("assets");
}

// The manifest stands for the whole asset folder: its presence is checked, not its content or the
// files beside it.
bool HaveAssets(const std::filesystem::path& root) {
    return std::filesystem::exists(root / "Data" / "manifest.json");
}

// Reads every map the tables name; returns how many loaded.
int LoadEveryMap(DataManager& dm) {
    int maps = 0;
    for (int variant : {DataManager::kStageVariantA, DataManager::kStageVariantB}) {
        // The variant is switched before the stage table is fetched, so each pass walks the table
        // that is current for that variant.
        dm.OnChangeABTestingStageInfo(variant);
        // The comparison binds tighter than +=, so each map adds 1 when it loads and 0 when the
        // result is null. Three rows with one failure add 2.
        for (const auto& stage : *dm.RawStageDataCollection()->DataArray) maps += dm.LoadNormalStageMap(*stage) != nullptr;
    }
    for (const auto& row : *dm.RawStageRescueDataCollection()->DataArray) maps += dm.LoadRescueStageMap(*row) != nullptr;
    for (const auto& row : *dm.RawInfinityStageDataCollection()->DataArray)
        maps += dm.LoadInfinityStageMap(*row) != nullptr;
    return maps;
}

}  // namespace

// Start-up data load: every table and every stage map of the shipped content, read from
// the assets folder (target: 20 ms or less).
static void BM_StartUpDataLoad(benchmark::State& state) {
    const auto root = AssetsRoot();
    if (!HaveAssets(root)) {
        state.SkipWithError(("no built assets at " + root.string() + " (build the content target or set TRELIX_ASSETS)").c_str());
        return;
    }
    engine::Log::setConsoleEnabled(false);
    // Made once outside the loop and shared by every pass, so constructing it is not timed.
    auto store = std::make_shared<engine::ResourceStore>(root);
    int maps = 0;
    for (auto _ : state) {
        // Reset has to come before Configure and Instance; otherwise later passes would find the
        // manager already loaded and measure almost nothing.
        DataManager::ResetForTests();
        DataManagerContext context;
        context.Resources = store;
        DataManager::Configure(context);
        maps = LoadEveryMap(DataManager::Instance());
        benchmark::DoNotOptimize(maps);
    }
    state.counters["maps"] = maps;
    // Leaves no configured manager or silenced log behind for the benchmark that runs next in this
    // process.
    DataManager::ResetForTests();
    engine::Log::reset();
}
BENCHMARK(BM_StartUpDataLoad)->Unit(benchmark::kMillisecond);

// The tables alone, without the maps.
static void BM_TableLoad(benchmark::State& state) {
    const auto root = AssetsRoot();
    if (!HaveAssets(root)) {
        state.SkipWithError(("no built assets at " + root.string()).c_str());
        return;
    }
    engine::Log::setConsoleEnabled(false);
    auto store = std::make_shared<engine::ResourceStore>(root);
    for (auto _ : state) {
        DataManager::ResetForTests();
        DataManagerContext context;
        context.Resources = store;
        DataManager::Configure(context);
        // Asking for the instance is enough to load the tables, and no map is requested.
        benchmark::DoNotOptimize(&DataManager::Instance());
    }
    DataManager::ResetForTests();
    engine::Log::reset();
}
BENCHMARK(BM_TableLoad)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
