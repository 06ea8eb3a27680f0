#pragma once

#include "app/ports/IReportQueue.h"

namespace Trelix6 {

// The application flow's view of the stage-result report queue.
class ReportQueuePort : public IReportQueue {
public:
    void StartSender() override;
    void LevelSet(const StageResultReport& report, std::function<void(bool)> done) override;
};

}  // namespace Trelix6
