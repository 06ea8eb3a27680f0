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

}  // namespace Trelix6
