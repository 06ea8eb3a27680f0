#include "app/boot/GamePlayServices.h"

#include "app/flow/ApplicationManager.h"
#include "engine/base/Log.h"
#include "framework/sound/SoundManager.h"

namespace Trelix6 {

namespace {

LevelSetReport ToQueued(const StageResultReport& r) {
    LevelSetReport q;
    q.BundleID = r.BundleID;
    q.Muid = r.Muid;
    q.Version = r.Version;
    q.Level = r.Level;
    q.Success = r.IsSuccess;
    q.BallCount = r.BallCount;
    q.TurnDownCount = r.TurnDownCount;
    q.BallDataID = r.BallDataID;
    q.LevelGold = r.LevelGold;
    q.Nation = r.Nation;
    q.LastChanceCount = r.LastChanceCount;
    q.DestroyedBrickCount = r.DestroyedBlockCount;
    q.TotalBrickCount = r.TotalBlockCount;
    q.Score = r.Score;
    q.Item1UseCount = r.Item1UseCount;
    q.Item2UseCount = r.Item2UseCount;
    q.Item3UseCount = r.Item3UseCount;
    q.Item4UseCount = r.Item4UseCount;
    q.Item5UseCount = r.Item5UseCount;
    return q;
}

}  // namespace

void GamePlayServices::SetPreventEmpty(bool prevent) { ApplicationManager::Instance().SetPreventEmpty(prevent); }

void GamePlayServices::LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) {
    IReportQueue* queue = ApplicationManager::Services().Reports.get();
    if (!queue) {
        engine::Log::error("GamePlayServices: no report queue; level " + std::to_string(report.Level) + " not sent");
        return;
    }
    queue->LevelSet(ToQueued(report), [done = std::move(onComplete)](const std::string& result) {
        if (done) done(result != "error");
    });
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
    return ads && ads->IsShowable();
}

}  // namespace Trelix6
