#pragma once

#include <memory>
#include <string>

#include "app/flow/SceneFlowHooks.h"

namespace engine {
class HttpClient;
}

namespace Trelix6 {

// Development runs against the stage-editor server: the flow's Normal and rescue starts load
// their stage from the server instead of the shipped maps.
class EditorWiring {
public:
    // Sets the server's address (empty keeps the built-in one, which is none) and the game's
    // HTTP client, and turns the stage and rescue starts of `hooks` into web loads.
    static void UseEditorServer(SceneFlowHooks& hooks, const std::string& url, std::shared_ptr<engine::HttpClient> http);
};

}  // namespace Trelix6
