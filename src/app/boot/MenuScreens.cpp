/*
 * Opens menu panels by their registry field names; without a SceneInstanceManager the request is
 * only logged and nothing opens.
 */
#include "app/boot/MenuScreens.h"

#include <string>

#include "app/flow/SceneInstanceManager.h"
#include "engine/base/Log.h"

namespace Trelix6 {

namespace {

void ShowAndOpen(const char* field) {
    // Fetched anew on each call, so no pointer to an old registry is kept.
    SceneInstanceManager* registry = SceneInstanceManager::Instance();
    if (!registry) {
        engine::Log::info(std::string("menu: no main scene to open ") + field + " in");
        return;
    }
    registry->ActivateAndOpen(field);
}

}  // namespace

void MenuScreens::OpenParadeReward() {
    ShowAndOpen("TheUIParadeRewardPanel");
}
void MenuScreens::OpenStarPass() {
    ShowAndOpen("TheUIStarPassPopupPanel");
}

}  // namespace Trelix6
