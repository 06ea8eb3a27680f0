#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/prototypes/BallMoveTest.h"
#include "devtools/prototypes/FirstPlaySceneCircle.h"
#include "devtools/prototypes/FirstPlaySceneNewBall.h"
#include "devtools/prototypes/PrototypeComponents.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UiComponents.h"
#include "framework/randomize/Selector.h"
#include "support/BuiltAssets.h"

namespace {

namespace fs = std::filesystem;
using namespace Trelix6;

using trelix::test::BuiltAssets;

// The inside of the prototype boards' walls.
constexpr float kLeft = -3.52f, kRight = 3.52f, kBottom = -4.6f, kTop = 4.0f;
constexpr float kSlack = 1e-3f;

// The margin a mover's centre keeps from the walls: the cast-to-contact movers stop on the
// contact, so their whole ball stays inside; the plane-snapping one notices a wall only once
// its leading point along its path has crossed it, so its ball may dip into a wall, but its
// centre never leaves the board.
struct Mover {
    engine::GameObject* object;
    float margin;
};

std::vector<Mover> MoversOf(const engine::Scene& scene) {
    std::vector<Mover> movers;
    for (const auto& root : scene.roots()) {
        if (root->getComponent<BallMoveTest>())
            movers.push_back({root.get(), 0.0f});
        if (root->getComponent<FirstPlaySceneCircle>()) movers.push_back({root.get(), FirstPlaySceneCircle::kRadius});
        if (root->getComponent<FirstPlaySceneNewBall>()) movers.push_back({root.get(), FirstPlaySceneNewBall::kRadius});
    }
    return movers;
}

class PrototypeSceneTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PrototypeSceneTest, MoversStayInsideTheBoardForTenSeconds) {
    if (!fs::exists(BuiltAssets() / "Scenes" / (GetParam() + ".json"))) GTEST_SKIP() << "no built assets";
    engine::Log::setConsoleEnabled(false);
    Net::Orvane::Randomize::Selector::SeedAndReset(11);
    engine::Engine engine;
    engine.makeCurrent();
    engine::ResourceStore store(BuiltAssets());
    engine::ComponentRegistry registry;
    engine::registerUiComponents(registry);
    PrototypeComponents::Register(registry);
    engine::SceneLoader loader(engine, registry, engine::SceneLoader::resolverFor(store));
    engine::Scene* scene = loader.loadSceneAdditive(GetParam());
    ASSERT_NE(scene, nullptr) << loader.lastError();

    const std::vector<Mover> movers = MoversOf(*scene);
    ASSERT_FALSE(movers.empty());
    std::vector<engine::Vector2> starts;
    for (const Mover& m : movers) starts.push_back(m.object->transform().position().xy());

    constexpr int kFrames = 700;  // 10 s at 70 frames a second
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.step(1.0f / 70.0f);
        for (const Mover& m : movers) {
            const engine::Vector2 p = m.object->transform().position().xy();
            ASSERT_GE(p.x, kLeft + m.margin - kSlack) << m.object->name() << " at frame " << frame;
            ASSERT_LE(p.x, kRight - m.margin + kSlack) << m.object->name() << " at frame " << frame;
            ASSERT_GE(p.y, kBottom + m.margin - kSlack) << m.object->name() << " at frame " << frame;
            ASSERT_LE(p.y, kTop - m.margin + kSlack) << m.object->name() << " at frame " << frame;
        }
    }
    // Every mover has travelled: none is stuck where it started.
    for (std::size_t i = 0; i < movers.size(); ++i)
        EXPECT_GT((movers[i].object->transform().position().xy() - starts[i]).magnitude(), 0.1f)
            << movers[i].object->name();
    engine::Log::reset();
}

INSTANTIATE_TEST_SUITE_P(Scenes, PrototypeSceneTest,
                         ::testing::Values("BallMoveTest", "FirstPlaySceneCircle", "FirstPlaySceneNewBall",
                                           "FirstPlaySceneStarter"),
                         [](const auto& info) { return info.param; });

}  // namespace
