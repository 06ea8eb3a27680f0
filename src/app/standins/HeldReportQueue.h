#pragma once

#include <vector>

#include "app/ports/IReportQueue.h"

namespace Trelix6 {

// No network sender: reports are kept in memory and never answered, as a queue without a
// connection does.
class HeldReportQueue : public IReportQueue {
public:
    void StartSender() override {}
    void LevelSet(const StageResultReport& report, std::function<void(bool)> done) override;
    const std::vector<StageResultReport>& Held() const { return held_; }

private:
    std::vector<StageResultReport> held_;
};

}  // namespace Trelix6
