#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/SceneLoadOperation.h"

namespace Trelix6 {

// The game's scenes by build index ("Title" 0, "Main" 1) and how they load.
class SceneDirectory {
public:
    static constexpr int kTitleBuildIndex = 0;
    static constexpr int kMainBuildIndex = 1;

    using AsyncLoader = std::function<std::shared_ptr<engine::SceneLoadOperation>(const std::string& sceneName)>;

    static std::string SceneName(int buildIndex);
    static void SetLoader(AsyncLoader loader);
    // Starts an additive load; a load without a loader finishes at once as failed.
    static std::shared_ptr<engine::SceneLoadOperation> LoadSceneAdditiveAsync(int buildIndex);
    static void ResetForTests();
};

}  // namespace Trelix6
