#pragma once

#include <array>
#include <map>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/base/Color.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/pool/ObjectPool.h"

namespace Trelix6 {

// The main scene's objects that play reaches. Missing objects and pools are skipped: a board
// without effect pools plays the same, only without the effects.
struct PlaySceneRefs {
    engine::Vector2 BricksStartPoint{-3.2f, -4.16f};  // centre of cell (0, 0)
    engine::WeakRef<engine::GameObject> BricksTransform;
    engine::WeakRef<engine::GameObject> BallTransform;
    engine::WeakRef<engine::GameObject> FirstBallIndicTrans;
    engine::WeakRef<engine::GameObject> GameEnvironmentTransform;
    engine::Color TriggerColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Where the rescue picture flies at the end of a level.
    engine::Vector3 RescueSuccessCharSlot{};
    engine::Vector3 RescueFailureCharSlot{};

    engine::WeakRef<engine::ObjectPool> ObjectBallPool;
    engine::WeakRef<engine::ObjectPool> EffThunderLinePool;
    engine::WeakRef<engine::ObjectPool> EffThunderPolyPool;
    engine::WeakRef<engine::ObjectPool> ItemThunderPool;
    engine::WeakRef<engine::ObjectPool> BlockDestroyPool;
    engine::WeakRef<engine::ObjectPool> ExtraBallTextPool;
    engine::WeakRef<engine::GameObject> ExtraBallTextInstRoot;
    // Blast pools by bomb action code (5 circle, 6 vertical, 7 horizontal, 8 plus, 9 X).
    std::map<int, engine::WeakRef<engine::ObjectPool>> BlockBombPools;
    // Laser pools by item code (2 vertical, 3 horizontal, 4 circle, 7 plus, 8 X).
    std::map<int, engine::WeakRef<engine::ObjectPool>> ItemLaserPools;
};

}  // namespace Trelix6
