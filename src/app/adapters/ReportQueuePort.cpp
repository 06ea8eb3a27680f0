/*
 * Starts the report sender through the network helper and queues stage results through the account
 * manager, which takes over the completion callback.
 */
#include "app/adapters/ReportQueuePort.h"

#include "services/report/AccountManager.h"
#include "services/report/NetworkHelper.h"

namespace Trelix6 {

void ReportQueuePort::StartSender() { Orvane::NetworkHelper::Instance().Init(); }

void ReportQueuePort::LevelSet(const StageResultReport& report, std::function<void(bool)> done) {
    Orvane::AccountManager::Instance().LevelSet(report, std::move(done));
}

}  // namespace Trelix6
