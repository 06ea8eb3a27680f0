#pragma once

#include <functional>
#include <string>

#include "data/tables/GameModeType.h"
#include "play/controller/StageResultReport.h"

namespace Trelix6 {

// What the play controller asks of the application and the services above play: the input
// blocker, the stage-result report, the analytics of a stage and the app's identity.
class IGameManagerServices {
public:
    virtual ~IGameManagerServices() = default;

    // Blocks or unblocks player input (a counter: every block has its unblock).
    virtual void SetPreventEmpty(bool prevent) = 0;
    // Queues one stage-result report; onComplete (may be empty) gets the queue's answer.
    virtual void LevelSet(const StageResultReport& report, std::function<void(bool)> onComplete) = 0;
    virtual void LogEventLevelStart(GameModeType mode, int value) = 0;
    virtual void LogEventLevelEnd(GameModeType mode, bool isSuccess, bool isFirstTouch, int value) = 0;
    virtual void LogEventLevelItem(int value) = 0;
    virtual std::string ApplicationIdentifier() const = 0;
    virtual std::string GetCountryCode() const = 0;
};

}  // namespace Trelix6
