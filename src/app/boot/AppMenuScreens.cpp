/*
 * Opens menu screens by their registered names in the main scene's instance registry. The registry
 * is looked up anew on each call, because it is null while no main scene is there; the request is
 * then logged and dropped, not kept for later.
 */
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

void AppMenuScreens::OpenParadeReward() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIParadeRewardPanel");
    else
        engine::Log::info("menu: no main scene for the parade track");
}

void AppMenuScreens::OpenStarPass() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIStarPassPopupPanel");
    else
        engine::Log::info("menu: no main scene for the star pass");
}

}  // namespace Trelix6
