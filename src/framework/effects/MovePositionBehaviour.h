#pragma once

#include "engine/base/Vector3.h"

// The data of one move-position clip: where the object goes from and to, and which axes
// keep their present value instead (z: the parent's world z).
struct MovePositionBehaviour {
    engine::Vector3 beginPosition{};
    engine::Vector3 endPosition{};
    bool holdZOffset = false;
    bool holdXOffset = false;
    bool holdYOffset = false;
};
