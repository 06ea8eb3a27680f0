/*
 * Passes the start-up sign-in on to the cloud manager's static Init.
 */
#include "app/adapters/CloudSavePort.h"

#include "services/cloud/GpgsManager.h"

namespace Trelix6 {

void CloudSavePort::Init() { GpgsManager::Init(); }

}  // namespace Trelix6
