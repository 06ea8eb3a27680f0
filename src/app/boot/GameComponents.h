#pragma once

#include <memory>

namespace engine {
class ComponentRegistry;
class SceneLoader;
}  // namespace engine

namespace Trelix6 {

class GamePlayServices;
struct PlayScreenPorts;

// Every component type the game's scene and template files may name: the engine's, then
// the framework's and the application's ("TitleSceneEntry", "SceneInstanceManager",
// "LocalizeTMText", "LocalizeTMTextMesh", "UIPopupPanel", "UIPanel").
class GameComponents {
public:
    static void RegisterAll(engine::ComponentRegistry& registry, engine::SceneLoader& loader);
    static void RegisterGame(engine::ComponentRegistry& registry);
    // "PlayBoard": the board in play, talking to play's services through `services`, which
    // must outlive every board.
    static void RegisterPlayBoard(engine::ComponentRegistry& registry, GamePlayServices& services,
                                  std::shared_ptr<const PlayScreenPorts> ports);
    // The heads-up panel and the result panels ("UIGameMainPanel", "UIGameResultSuccessPanel",
    // "UIGameResultFailurePanel", "UIGameInfinityResultPanel").
    static void RegisterPlayScreens(engine::ComponentRegistry& registry, std::shared_ptr<const PlayScreenPorts> ports);
};

}  // namespace Trelix6
