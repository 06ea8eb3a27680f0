#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// A behaviour with a little per-frame work, so the frame pays for the call and a touch of state.
class Ticker : public Behaviour {
public:
    void update() override { ++ticks; }
    long ticks = 0;
};

// A routine that never ends: one resume per frame.
Routine endless(long& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

constexpr int kBehaviours = 1000;
constexpr int kRoutines = 1000;
constexpr int kDelayedCalls = 100;

}  // namespace

// One engine frame with 1,000 active behaviours, 1,000 running routines and 100 pending
// delayed calls (far in the future, so they stay pending). Target: 50 us or less per frame.
static void BM_EngineFrame(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine;
    engine.makeCurrent();
    HeadlessBackend backend;
    engine.setBackend(&backend);
    engine.createScene("Bench", 1);
    long resumes = 0;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < kBehaviours; ++i)
        tickers.push_back(&engine.createObject("ticker").addComponent<Ticker>());
    for (int i = 0; i < kRoutines; ++i) tickers[static_cast<std::size_t>(i % kBehaviours)]->startRoutine(endless(resumes));
    for (int i = 0; i < kDelayedCalls; ++i) engine.delayCall(1.0e9f, [] {});
    engine.step(1.0f / 60.0f);

    for (auto _ : state) engine.step(1.0f / 60.0f);

    state.counters["routines"] = static_cast<double>(engine.scheduler().count());
    state.counters["delayed"] = static_cast<double>(engine.delayedCalls().count());
    benchmark::DoNotOptimize(resumes);
    Log::reset();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
