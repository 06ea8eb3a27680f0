#pragma once

#include "engine/Component.h"

namespace engine {

// Clips the widgets below it to its rectangle, for drawing and for touches (scroll views).
class RectMask : public Component {};

}  // namespace engine
