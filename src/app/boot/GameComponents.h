#pragma once

namespace engine {
class ComponentRegistry;
class SceneLoader;
}  // namespace engine

namespace Trelix6 {

class GamePlayServices;

// Every component type the game's scene and template files may name: the engine's, then
// the framework's and the application's ("TitleSceneEntry", "SceneInstanceManager",
// "LocalizeTMText", "LocalizeTMTextMesh", "UIPopupPanel", "UIPanel").
class GameComponents {
public:
    static void RegisterAll(engine::ComponentRegistry& registry, engine::SceneLoader& loader);
    static void RegisterGame(engine::ComponentRegistry& registry);
    // "PlayBoard": the board in play, talking to play's services through `services`, which
    // must outlive every board.
    static void RegisterPlayBoard(engine::ComponentRegistry& registry, GamePlayServices& services);
};

}  // namespace Trelix6
