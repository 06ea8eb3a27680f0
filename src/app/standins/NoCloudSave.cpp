/*
 * Init only writes one info line to the log.
 */
#include "app/standins/NoCloudSave.h"

#include "engine/base/Log.h"

namespace Trelix6 {

void NoCloudSave::Init() { engine::Log::info("GpgsManager: no game service on this platform"); }

}  // namespace Trelix6
