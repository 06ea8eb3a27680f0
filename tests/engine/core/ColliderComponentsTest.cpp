/*
 * Loads scenes from JSON text held in memory and checks that the collider components described
 * there end up in the physics world, or that a bad description stops the load. The collider types
 * are registered first, then a SceneLoader reads the text through a callback in place of the disk,
 * and circle casts probe the result.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

#include "engine/Engine.h"
#include "engine/colliders/BoxCollider2D.h"
#include "engine/colliders/ColliderComponents.h"
#include "engine/colliders/Physics2D.h"
#include "engine/colliders/PolygonCollider2D.h"
#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;

namespace {

TEST(ColliderComponentsTest, SceneFileCollidersAreHitByCasts) {
    Engine engine;
    engine.makeCurrent();
    ComponentRegistry registry;
    registerColliderComponents(registry);
    // The key shows how the loader builds a path: the scene name "Board" is looked up as
    // "Scenes/Board.json".
    std::map<std::string, std::string> files{{"Scenes/Board.json", R"({"roots": [
        {"name": "Wall", "transform": {"position": [3, 0, 0]},
         "components": [{"type": "BoxCollider2D", "size": [1, 4], "offset": [0.5, 0]}]},
        {"name": "Wedge", "transform": {"position": [0, 3, 0]},
         "components": [{"type": "PolygonCollider2D", "points": [[-1, 0], [1, 0], [0, 1]]}]}
    ]})"}};
    // The callback holds files by reference, so the map has to outlive the loader. An unknown path
    // gives nullopt, meaning no such file.
    SceneLoader loader(engine, registry, [&](const std::string& path) -> std::optional<std::string> {
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    ASSERT_NE(loader.loadSceneAdditive("Board"), nullptr) << loader.lastError();

    std::array<CircleCastHit2D, 16> hits{};
    ASSERT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {1, 0}, 100.0f, -1, hits), 1);
    EXPECT_NEAR(hits[0].distance, 2.9f, 1e-4f);  // box spans x 3..4 after its offset
    // The wedge's flat base lies at y 3, so the distance is 3 - 0.1 = 2.9. The wall starts at x 3
    // and is missed, hence one hit.
    ASSERT_EQ(Physics2D::CircleCast({0, 0}, 0.1f, {0, 1}, 100.0f, -1, hits), 1);
    EXPECT_NEAR(hits[0].distance, 2.9f, 1e-4f);
}

TEST(ColliderComponentsTest, MalformedColliderFailsTheLoad) {
    Engine engine;
    engine.makeCurrent();
    Log::setConsoleEnabled(false);
    LogCapture capture;
    ComponentRegistry registry;
    registerColliderComponents(registry);
    SceneLoader loader(engine, registry, [](const std::string&) -> std::optional<std::string> {
        // The edge collider has no "points", and the error text is expected to name that key.
        return std::string(R"({"roots": [{"name": "Bad", "components": [{"type": "EdgeCollider2D"}]}]})");
    });
    EXPECT_EQ(loader.loadSceneAdditive("Bad"), nullptr);
    EXPECT_NE(loader.lastError().find("points"), std::string::npos) << loader.lastError();
    // Log settings are static, so the silenced console would otherwise carry over into later
    // tests.
    Log::reset();
}

}  // namespace
