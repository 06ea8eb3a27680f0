/*
 * Turns queued raw events into one pointer state and one back-key flag per frame. beginFrame
 * clears the flags of the last frame, feeds events from the front of the queue to apply until one
 * is refused, then derives phase and delta from what was applied. A refused event stays at the
 * front and holds back everything behind it, so events keep their order, pause and quit included.
 * place keeps the pointer's two coordinate spaces in step.
 */
#include "engine/input/Input.h"

#include "engine/Engine.h"
#include "engine/render/Screen.h"

namespace engine {

void Input::pointerDown(Vector2 p, PointerSpace s) {
    push(InputEvent::pointer(InputEvent::Kind::PointerDown, p, s));
}

void Input::pointerMove(Vector2 p, PointerSpace s) {
    push(InputEvent::pointer(InputEvent::Kind::PointerMove, p, s));
}

void Input::pointerUp(Vector2 p, PointerSpace s) {
    push(InputEvent::pointer(InputEvent::Kind::PointerUp, p, s));
}

void Input::beginFrame(Engine& engine) {
    Vector2 before = pointer_.position;
    bool wasUp = pointer_.upThisFrame;
    pointer_.downThisFrame = false;
    pointer_.upThisFrame = false;
    backPressed_ = false;
    // Ended lasts one frame. A down later in this frame overwrites None with Began.
    if (wasUp) pointer_.phase = PointerState::Phase::None;

    bool transitioned = false;
    while (!queue_.empty()) {
        InputEvent e = queue_.front();
        if (!apply(e, engine, transitioned)) break;  // waits for the next frame
        queue_.pop_front();
    }

    // A down at x 10, a move to 30 and an up at 40 queued together give Began at 30 with zero
    // delta, then Ended at 40 with delta 10 in the next frame.
    if (pointer_.downThisFrame) {
        pointer_.delta = {};
        pointer_.phase = PointerState::Phase::Began;
    } else if (pointer_.upThisFrame) {
        pointer_.delta = pointer_.position - before;
        pointer_.phase = PointerState::Phase::Ended;
    } else if (pointer_.held) {
        pointer_.delta = pointer_.position - before;
        pointer_.phase = (pointer_.delta == Vector2{}) ? PointerState::Phase::Stationary
                                                       : PointerState::Phase::Moved;
    } else {
        pointer_.delta = {};
    }
}

// Returns false when the event has to wait for a later frame; true means it is used up, even if it
// changed nothing.
bool Input::apply(const InputEvent& e, Engine& engine, bool& transitioned) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
            if (transitioned) return false;
            if (pointer_.held) {  // a second down without an up: treat as a move
                place(e.position, e.space);
                return true;
            }
            transitioned = true;
            place(e.position, e.space);
            pointer_.held = true;
            pointer_.downThisFrame = true;
            pointer_.pressPosition = pointer_.position;
            return true;
        case K::PointerMove:
            if (transitioned && !pointer_.held) return false;  // belongs after the release
            // Moves without a press are dropped, so position stays where the pointer was last
            // pressed, dragged or released.
            if (pointer_.held) place(e.position, e.space);
            return true;
        case K::PointerUp:
            if (transitioned) return false;
            if (!pointer_.held) return true;  // stray release
            transitioned = true;
            place(e.position, e.space);
            pointer_.held = false;
            pointer_.upThisFrame = true;
            return true;
        case K::BackKey:
            if (backPressed_) return false;
            backPressed_ = true;
            return true;
        case K::AppPause:
            engine.setAppPaused(true);
            return true;
        case K::AppResume:
            engine.setAppPaused(false);
            return true;
        case K::Quit:
            engine.requestQuit();
            return true;
    }
    return true;
}

void Input::place(Vector2 p, PointerSpace s) {
    if (s == PointerSpace::Screen) {
        pointer_.screenPosition = p;
        pointer_.position = screen_.screenToReference(p);
    } else {
        pointer_.position = p;
        pointer_.screenPosition = screen_.referenceToScreen(p);
    }
}

void Input::clear() {
    queue_.clear();
    pointer_ = PointerState{};
    backPressed_ = false;
}

}  // namespace engine
