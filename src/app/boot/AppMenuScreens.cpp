#include "app/boot/AppMenuScreens.h"

#include "app/flow/SceneInstanceManager.h"
#include "engine/base/Log.h"

namespace Trelix6 {

void AppMenuScreens::OpenSettings() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUISettingPanel");
    else
        engine::Log::info("menu: no main scene for the settings");
}

}  // namespace Trelix6
