#pragma once

#include <functional>
#include <string>

#include "screens/menu/UIMainMenuPanel.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

struct SceneFlowHooks;

// Wires the menu screens to the application flow: the scene state and its messages, the
// reward queue, the registry, the ad service and analytics; and the flow's hooks into the
// main menu.
class MenuWiring {
public:
    using Instantiate = std::function<engine::GameObject*(const std::string& templateName, engine::GameObject& parent)>;

    static UIMainMenuPanel::Context MakeMenuContext(Instantiate instantiate);
    static void FillSceneFlowHooks(SceneFlowHooks& hooks);
};

}  // namespace Trelix6
