#pragma once

#include <functional>
#include <string>

#include "play/controller/StageResultReport.h"

namespace Trelix6 {

// The persisted stage-result queue and its sender.
class IReportQueue {
public:
    virtual ~IReportQueue() = default;
    // Starts the sender (after every load of the player record).
    virtual void StartSender() = 0;
    // Queues one report; `done` (may be empty) is told true when the server accepted it, false
    // on a failed attempt or an unreadable reply, and nothing when the reply's STATUS is false.
    virtual void LevelSet(const StageResultReport& report, std::function<void(bool)> done) = 0;
};

}  // namespace Trelix6
