/*
 * Forwards the flow's three reminder calls to the single push manager; the adapter holds no state,
 * so every instance acts alike.
 */
#include "app/adapters/ReminderServicePort.h"

#include "services/reminder/LocalPushManager.h"

namespace Trelix6 {

using Net::Orvane::Service::LocalPushManager;

void ReminderServicePort::ClearShowing() { LocalPushManager::Instance().ClearShowing(); }
void ReminderServicePort::ClearAll() { LocalPushManager::Instance().ClearAll(); }
void ReminderServicePort::SetPush() { LocalPushManager::Instance().SetPush(); }

}  // namespace Trelix6
