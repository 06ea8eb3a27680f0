#pragma once

namespace engine {
class ComponentRegistry;
class SceneLoader;
}  // namespace engine

namespace Trelix6 {

// Every component type the game's scene and template files may name: the engine's, then
// the framework's and the application's ("TitleSceneEntry", "SceneInstanceManager",
// "LocalizeTMText", "LocalizeTMTextMesh", "UIPopupPanel", "UIPanel").
class GameComponents {
public:
    static void RegisterAll(engine::ComponentRegistry& registry, engine::SceneLoader& loader);
    static void RegisterGame(engine::ComponentRegistry& registry);
};

}  // namespace Trelix6
