#pragma once

#include <vector>

#include "engine/Object.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"
#include "engine/pool/ObjectPool.h"
#include "play/controller/IGameManagerServices.h"
#include "play/controller/IGameScreens.h"
#include "play/world/PlayContext.h"

namespace Trelix6 {

class BallDragController;

// The main scene's objects the play controller reaches besides the world's.
struct GameManagerSceneRefs {
    // Where the launcher stands at a stage start, before the ball's size lifts it.
    engine::Vector3 BallStartPoint{0.0f, -4.63f, 0.0f};
    engine::WeakRef<BallDragController> TheBallDragController;
    engine::WeakRef<engine::ObjectPool> ScoreTextPool;
    // Particles that run while the impact ball is armed.
    std::vector<engine::WeakRef<engine::ParticleSystem>> EffUseImpactBall;
    // The aim lines' colours with and without the impact ball.
    engine::Color IndicDefaultMat = engine::Color::white();
    engine::Color IndicImpactBallMat{1.0f, 0.45f, 0.2f, 1.0f};
};

// Everything the play controller talks to. Play.Host is filled in by the controller itself;
// screens and services must be set.
struct GameManagerContext {
    PlayContext Play;
    IGameScreens* Screens = nullptr;
    IGameManagerServices* Services = nullptr;
    GameManagerSceneRefs Scene;
};

}  // namespace Trelix6
