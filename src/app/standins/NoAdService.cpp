#include "app/standins/NoAdService.h"

#include "engine/base/Log.h"

namespace Trelix6 {

void NoAdService::Init() { engine::Log::info("ADManager: no ad service on this platform"); }

// Never ready, so nobody asks; a caller that does still gets its close.
void NoAdService::ShowInterstitial(std::function<void()> onClose) {
    if (onClose) onClose();
}

}  // namespace Trelix6
