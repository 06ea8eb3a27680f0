/*
 * Forwards what play asks for to the single ApplicationManager, its service set or the sound
 * manager, and keeps no state of its own. Calls that reach the report queue, the sound manager or
 * the ad service first test that it exists; the others go straight to ApplicationManager and rely
 * on it being there.
 */
#include "app/boot/GamePlayServices.h"

#include "app/flow/ApplicationManager.h"
#include "engine/base/Log.h"
#include "framework/sound/SoundManager.h"

namespace Trelix6 {

void GamePlayServices::SetPreventEmpty(bool prevent) { ApplicationManager::Instance().SetPreventEmpty(prevent); }

void GamePlayServices::LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) {
    // Fetched on each call and not kept, so a queue that is replaced later is picked up.
    IReportQueue* queue = ApplicationManager::Services().Reports.get();
    if (!queue) {
        engine::Log::error("GamePlayServices: no report queue; level " + std::to_string(report.Level) + " not sent");
        return;
    }
    queue->LevelSet(report, std::move(onComplete));
}

void GamePlayServices::LogEventLevelStart(GameModeType mode, int value) {
    ApplicationManager::Instance().LogEventLevelStart(mode, value);
}

void GamePlayServices::LogEventLevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch, int value) {
    ApplicationManager::Instance().LogEventLevelEnd(mode, isSuccess, isFirstTouch, value);
}

void GamePlayServices::LogEventLevelItem(int value) { ApplicationManager::Instance().LogEventLevelItem(value); }

std::string GamePlayServices::ApplicationIdentifier() const { return ApplicationManager::Services().ApplicationIdentifier; }

std::string GamePlayServices::GetCountryCode() const { return ApplicationManager::Instance().GetCountryCode(); }

void GamePlayServices::PlaySFX(int id) {
    if (Net::Orvane::Halcyx::SoundManager::HasInstance()) Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(id, 1.0f);
}

bool GamePlayServices::IsRewardedAdShowable() const {
    IAdService* ads = ApplicationManager::Services().Ads.get();
    // The null test comes first, so a missing ad service reads as no ad to show.
    return ads && ads->IsShowable();
}

}  // namespace Trelix6
