#pragma once

#include "engine/Behaviour.h"

// Sets up a prototype scene: starts the tweens and asks for 99 frames a second.
class FirstPlaySceneStarter : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "FirstPlaySceneStarter";
    static constexpr int kTargetFrameRate = 99;

    void onCreate() override;
};
