#pragma once

#include "engine/base/Vector2.h"

namespace engine {

// Where a pointer event's position is given: window pixels (origin lower left) or the
// 720 x 1280 reference layout (origin lower left).
enum class PointerSpace { Screen, Reference };

// One raw event as a backend or a scripted run hands it over.
struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, BackKey, AppPause, AppResume, Quit };

    Kind kind = Kind::PointerMove;
    Vector2 position{};
    PointerSpace space = PointerSpace::Screen;

    static InputEvent pointer(Kind k, Vector2 p, PointerSpace s = PointerSpace::Screen) {
        return {k, p, s};
    }
    static InputEvent of(Kind k) { return {k, {}, PointerSpace::Screen}; }
};

}  // namespace engine
