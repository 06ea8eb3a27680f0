// The world's frame with many balls in flight over a full board of bricks: one engine step
// runs the world's tick and every ball's own step (its casts and reflections).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unistd.h>

#include "data/maps/StageMapData.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/colliders/Collider2DComponent.h"
#include "play/controller/HeadlessPlaySession.h"
#include "play/core/Constant.h"

// Every heap allocation of the process is counted, so the bench can report how many a frame
// of steady flight makes. (The compiler takes the malloc inside for a mismatch with delete.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using namespace Trelix6;

constexpr float kDt = 1.0f / 70.0f;

fs::path assetsFolder() {
    if (const char* env = std::getenv("TRELIX_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().parent_path() / "assets";
}

// Rows 1 to 12 full of bricks no volley can break, even in the long set-up of 5,000 balls.
std::shared_ptr<StageMapData> fullBoard() {
    auto map = std::make_shared<StageMapData>();
    map->StageID = "bench";
    map->TheBlockDatas.emplace(11, 13);
    int index = 0;
    for (int c = 0; c < 11; ++c)
        for (int r = 1; r <= 12; ++r) {
            auto cell = std::make_shared<StageMapBlockData>();
            cell->DataID = "BLK001";
            cell->DataObjectIndex = index++;
            cell->HorzIndex = c;
            cell->VertIndex = r;
            cell->HealthPoint = 1'000'000'000;
            cell->BlockColorID = "BKC002";
            (*map->TheBlockDatas)(c, r) = cell;
        }
    return map;
}

class WorldBench {
public:
    explicit WorldBench(int balls) {
        static std::atomic<int> counter{0};
        data_ = fs::temp_directory_path() / ("trelix-bench-world-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(counter++));
        HeadlessPlaySession::Options options;
        options.Assets = assetsFolder();
        options.DataFolder = data_;
        session_ = std::make_unique<HeadlessPlaySession>(options);
        session_->Step(kDt);
        // The Infinity maps load one a frame from the start; that work is not flight.
        session_->StepUntil([&] { return session_->Manager().IsInfinityPreloaded(); }, 10'000, kDt);
        // The return line reflects like a wall, so every ball stays in flight.
        if (engine::GameObject* bottom = session_->Board().Root().find("Bounds/BoundDown")) {
            bottom->setLayer(Constant::LayerSideUpBound);
            if (auto* c = bottom->getComponent<engine::Collider2DComponent>()) c->syncTransform();
        }
        StageData stage;
        stage.ID = "bench";
        stage.BallCount = balls;
        session_->Manager().StartNormalStageWithMap(0, fullBoard(), stage);
        session_->StepUntil([&] { return session_->Screens().TurnReadyCount > 0; }, 10'000, kDt);
        session_->Fire(17.0f);
        // Fired at the game's own frame time: in long frames a ball that reflects moves the
        // rest of its step without a cast and ends inside the bricks, and a volley fired that
        // way would be measured mostly inside the board rather than in flight.
        session_->StepUntil([&] { return session_->World().AllBallCount() >= static_cast<std::size_t>(balls); },
                            balls * 20 + 1000, kDt);
        session_->Step(kDt);
    }
    ~WorldBench() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    HeadlessPlaySession& session() { return *session_; }

private:
    fs::path data_;
    std::unique_ptr<HeadlessPlaySession> session_;
};

// One frame of steady flight, kept out of line so that a profiler can count these frames
// apart from the set-up's (valgrind --toggle-collect='*steadyFrame*').
[[gnu::noinline]] void steadyFrame(HeadlessPlaySession& session) { session.Step(kDt); }

void BM_WorldFrame(benchmark::State& state) {
    engine::Log::setConsoleEnabled(false);
    const int balls = static_cast<int>(state.range(0));
    WorldBench bench(balls);
    const auto inFlight = bench.session().World().AllBallCount();
    // A ball that loses every collider around it is sent home; a few may leave that way.
    if (inFlight * 100 < static_cast<std::size_t>(balls) * 95) {
        state.SkipWithError(("only " + std::to_string(inFlight) + " balls in flight").c_str());
        return;
    }
    const long long allocationsBefore = gAllocations.load();
    for (auto _ : state) steadyFrame(bench.session());
    const long long allocations = gAllocations.load() - allocationsBefore;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["balls"] = static_cast<double>(bench.session().World().AllBallCount());
    state.counters["ns_per_ball"] = benchmark::Counter(static_cast<double>(inFlight) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
