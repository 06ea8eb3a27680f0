#pragma once

#include <deque>

#include "engine/input/InputEvent.h"
#include "engine/input/PointerState.h"

namespace engine {

class Engine;
class Screen;

// Per-frame input: touch 0 and the back key. Backends (and scripted runs) push raw events
// at any time; the engine applies them at the start of each frame's input phase.
//
// A frame takes at most one pointer transition (down or up) and one back-key press; events
// after a second transition stay queued for the next frame, so a quick tap whose down and
// up arrive in one poll is seen as a press in one frame and a release in the next.
// Moves are folded: the last position of the frame wins.
class Input {
public:
    explicit Input(Screen& screen) : screen_(screen) {}

    void push(const InputEvent& e) { queue_.push_back(e); }
    void pointerDown(Vector2 p, PointerSpace s = PointerSpace::Screen);
    void pointerMove(Vector2 p, PointerSpace s = PointerSpace::Screen);
    void pointerUp(Vector2 p, PointerSpace s = PointerSpace::Screen);
    void backKey() { push(InputEvent::of(InputEvent::Kind::BackKey)); }

    // Applies this frame's share of the queue; app pause, resume and quit reach the engine.
    void beginFrame(Engine& engine);

    const PointerState& pointer() const { return pointer_; }
    bool backPressed() const { return backPressed_; }
    std::size_t queued() const { return queue_.size(); }
    // Drops queued events and releases the pointer without an up event (tests, scene resets).
    void clear();

private:
    bool apply(const InputEvent& e, Engine& engine, bool& transitioned);
    void place(Vector2 p, PointerSpace s);

    Screen& screen_;
    std::deque<InputEvent> queue_;
    PointerState pointer_;
    bool backPressed_ = false;
};

}  // namespace engine
