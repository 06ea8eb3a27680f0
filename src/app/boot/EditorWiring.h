#pragma once

#include <string>

#include "app/flow/SceneFlowHooks.h"

namespace Trelix6 {

// Development runs against the stage-editor server: the flow's Normal and rescue starts load
// their stage from the server instead of the shipped maps.
class EditorWiring {
public:
    // Sets the server's address (empty keeps the built-in one, which is none) and turns the
    // stage and rescue starts of `hooks` into web loads.
    static void UseEditorServer(SceneFlowHooks& hooks, const std::string& url);
};

}  // namespace Trelix6
