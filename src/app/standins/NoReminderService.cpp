/*
 * SetPush only writes one info line to the log.
 */
#include "app/standins/NoReminderService.h"

#include "engine/base/Log.h"

namespace Trelix6 {

void NoReminderService::SetPush() { engine::Log::info("LocalPushManager: no notifications on this platform"); }

}  // namespace Trelix6
