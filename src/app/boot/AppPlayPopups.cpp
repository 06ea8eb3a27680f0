/*
 * Opens the rating, parade and star pass pop-ups by their registered names in the main scene's
 * instance registry. The registry is fetched on each call and not stored; when it is null the
 * request is logged and dropped, and play goes on without the pop-up.
 */
#include "app/boot/AppPlayPopups.h"

#include "app/flow/SceneInstanceManager.h"
#include "engine/base/Log.h"

namespace Trelix6 {

void AppPlayPopups::OpenRating() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIRatingPanel");
    else
        engine::Log::info("play screens: no main scene for the rating pop-up");
}

void AppPlayPopups::OpenParadeReward() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIParadeRewardPanel");
    else
        engine::Log::info("play screens: no main scene for the parade track");
}

void AppPlayPopups::OpenStarPass() {
    if (SceneInstanceManager* registry = SceneInstanceManager::Instance())
        registry->ActivateAndOpen("TheUIStarPassPopupPanel");
    else
        engine::Log::info("play screens: no main scene for the star pass");
}

}  // namespace Trelix6
