// Per-frame costs of the effect machinery: a volley's worth of ball copies handed out and
// taken back, a template copied from its JSON, animators and particles stepped, and a
// lightning line rebuilt every frame.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

namespace {

using namespace engine;

// The template behind the first three benchmarks. Its Open state lasts 0.6 s and then passes to
// Done, which has no length or tracks. Each track key begins with its time, so alpha climbs to 1
// at 0.1 s and is back at 0 at 0.6 s. The particle rate is 0, so the 12 particles come from the
// burst at time 0.
const char* const kScoreText = R"({"name": "ScoreText", "children": [{"name": "Label"}], "components": [
  {"type": "Animator", "controller": {"states": [{"name": "ScoreTextInst_Open", "length": 0.6, "next": "Done",
     "tracks": {"alpha": [[0, 0], [0.1, 1], [0.6, 0]], "offset": [[0, 0, 0], [0.6, 0, 0.5]]}}, {"name": "Done"}]}},
  {"type": "ParticleSystem", "loop": false, "duration": 0.5, "rate": 0, "bursts": [{"time": 0, "count": 12}],
   "lifetime": [0.3, 0.5], "fadeOut": true}]})";

// The engine, registry and loader that each benchmark builds afresh. The loader's callback
// captures this, so a World must stay where it was constructed.
struct World {
    Engine engine;
    ComponentRegistry registry;
    std::map<std::string, std::string> files{{"Templates/ScoreText.json", kScoreText}};
    // The initialiser uses engine and registry, so both must stay declared above the loader. The
    // callback hands back a copy of the text, or nullopt for a path the map lacks.
    SceneLoader loader{engine, registry, [this](const std::string& p) -> std::optional<std::string> {
                           auto it = files.find(p);
                           return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
                       }};
    World() {
        Log::setConsoleEnabled(false);
        engine.makeCurrent();
        engine.createScene("Main", 1);
        registerAnimComponents(registry);
        registerPoolComponents(registry, loader);
    }
};

// All 50 objects are taken before the first goes back, so the pool must have 50 out at once, the
// number preloaded before timing starts. One item is one spawn with its despawn.
void BM_PoolVolley(benchmark::State& state) {
    World w;
    ObjectPool& pool = w.engine.createObject("ScoreTextPool").addComponent<ObjectPool>();
    pool.setFactory([&w](GameObject& holder) { return w.loader.instantiate("ScoreText", &holder); });
    pool.preload(50);
    std::vector<GameObject*> out(50);
    for (auto _ : state) {
        for (auto& g : out) g = pool.spawn({0.0f, 1.0f, 0.0f});
        for (auto* g : out) pool.despawn(*g);
    }
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(BM_PoolVolley);

void BM_InstantiateTemplate(benchmark::State& state) {
    World w;
    GameObject& holder = w.engine.createObject("Holder");
    for (auto _ : state) {
        GameObject* g = w.loader.instantiate("ScoreText", &holder);
        benchmark::DoNotOptimize(g);
        w.engine.destroy(*g);
        // This zero-length frame is part of every iteration, so the figure covers the copy, the
        // destroy and one engine step.
        w.engine.step(0.0f);
    }
}
BENCHMARK(BM_InstantiateTemplate);

void BM_FrameOf100Effects(benchmark::State& state) {
    World w;
    GameObject& holder = w.engine.createObject("Holder");
    for (int i = 0; i < 100; ++i) w.loader.instantiate("ScoreText", &holder);
    for (auto _ : state) {
        for (auto& c : holder.children()) {
            c->getComponent<Animator>()->play("ScoreTextInst_Open");
            // Particles are stopped before play is called again, so each iteration starts the
            // effect over instead of letting a finished one idle.
            c->getComponent<ParticleSystem>()->stop(false, true);
            c->getComponent<ParticleSystem>()->play(false);
        }
        // Ten frames cover about 0.17 s, less than the 0.6 s state and the shortest particle
        // lifetime of 0.3 s, so the effects are still running at the last step.
        for (int f = 0; f < 10; ++f) w.engine.step(1.0f / 60.0f);
    }
    // 100 effects times 10 frames makes 1,000 items per iteration, so the rate reads as
    // effect-frames.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf100Effects);

void BM_LightningRebuild(benchmark::State& state) {
    World w;
    LineRenderer& line = w.engine.createObject("Bolt").addComponent<LineRenderer>();
    for (auto _ : state) {
        // Cutting back to one point keeps the line from growing between iterations: 40 points are
        // then added, which gives 41 each time.
        line.setPositionCount(1);
        for (int i = 0; i < 40; ++i) line.addPosition({0.02f * static_cast<float>(i), 0.1f, 0.0f});
        benchmark::DoNotOptimize(line.positions().data());
    }
}
BENCHMARK(BM_LightningRebuild);

}  // namespace

BENCHMARK_MAIN();
