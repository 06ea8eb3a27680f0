#pragma once

#include "engine/base/Vector2.h"

// The prototypes' random start direction.
class PrototypeRandom {
public:
    // The x and y of a random point on the unit sphere: shorter than 1 unless the point lies
    // on the equator. Drawn from the game's random source, so a seeded run repeats.
    static engine::Vector2 OnUnitSphereXY();
};
