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
    // Queues one report; `done` gets the server's result text when a reply arrives.
    virtual void LevelSet(const StageResultReport& report, std::function<void(const std::string&)> done) = 0;
};

}  // namespace Trelix6
