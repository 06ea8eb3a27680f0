#pragma once

#include <functional>
#include <string>

#include "play/controller/IGameManagerServices.h"
#include "play/world/IPlayServices.h"

namespace Trelix6 {

// What play asks of the application, answered by the application object, its outside
// services and the sound manager: the input blocker, the stage-result report, the stage
// analytics, the app's identity, sound effects and the rewarded-ad check.
class GamePlayServices : public IGameManagerServices, public IPlayServices {
public:
    // IGameManagerServices
    void SetPreventEmpty(bool prevent) override;
    void LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) override;
    void LogEventLevelStart(GameModeType mode, int value) override;
    void LogEventLevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch, int value) override;
    void LogEventLevelItem(int value) override;
    std::string ApplicationIdentifier() const override;
    std::string GetCountryCode() const override;

    // IPlayServices
    void PlaySFX(int id) override;
    bool IsRewardedAdShowable() const override;
};

}  // namespace Trelix6
