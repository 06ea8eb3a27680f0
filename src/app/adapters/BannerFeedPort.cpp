/*
 * Passes the flow's start-up call on to the single banner manager.
 */
#include "app/adapters/BannerFeedPort.h"

#include "services/banner/GameMasterManager.h"

namespace Trelix6 {

void BannerFeedPort::Init() { GameMasterManager::Instance().Init(); }

}  // namespace Trelix6
