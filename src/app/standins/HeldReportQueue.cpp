/*
 * Stores a copy of each report in arrival order and drops the callback uncalled, so no result ever
 * arrives.
 */
#include "app/standins/HeldReportQueue.h"

#include "engine/base/Log.h"

namespace Trelix6 {

void HeldReportQueue::LevelSet(const StageResultReport& report, std::function<void(bool)>) {
    held_.push_back(report);
    engine::Log::info("AccountManager.LevelSet: level " + std::to_string(report.Level) + " held (no sender)");
}

}  // namespace Trelix6
