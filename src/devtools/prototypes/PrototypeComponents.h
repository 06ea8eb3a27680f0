#pragma once

#include <array>
#include <string_view>

namespace engine {
class ComponentRegistry;
}

namespace Trelix6 {

// The ball-movement prototypes as scene-file components, with the colliders their boards need.
class PrototypeComponents {
public:
    // The prototype scenes under Scenes/ (content/scenes).
    static constexpr std::array<std::string_view, 4> kSceneNames{"BallMoveTest", "FirstPlaySceneCircle",
                                                                 "FirstPlaySceneNewBall", "FirstPlaySceneStarter"};

    // Registers "BallMoveTest" ("speed", "radius"), "FirstPlaySceneCircle" and
    // "FirstPlaySceneNewBall" ("speed"), "FirstPlaySceneStarter", "TestCompression", and the
    // collider types when they are not registered yet.
    static void Register(engine::ComponentRegistry& registry);
    static bool IsPrototypeScene(std::string_view name);
};

}  // namespace Trelix6
