#pragma once

#include <functional>

#include "play/world/IGameHud.h"
#include "play/world/IPlayPrefabs.h"
#include "play/world/IPlayServices.h"
#include "play/world/IPlayTables.h"
#include "play/world/IWorldHost.h"
#include "play/world/PlaySceneRefs.h"

namespace Trelix6 {

// Everything the world talks to. Host, hud, services, tables and prefabs must be set.
struct PlayContext {
    IWorldHost* Host = nullptr;
    IGameHud* Hud = nullptr;
    IPlayServices* Services = nullptr;
    IPlayTables* Tables = nullptr;
    IPlayPrefabs* Prefabs = nullptr;
    PlaySceneRefs Scene;
    // True while the scene state machine is in the Game state; the app sets it.
    std::function<bool()> IsGameState;
};

}  // namespace Trelix6
