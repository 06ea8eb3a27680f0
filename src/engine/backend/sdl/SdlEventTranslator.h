#pragma once

#include <vector>

#include <SDL.h>

#include "engine/input/InputEvent.h"

namespace engine {

// Window events as the engine's raw input. The mouse is touch 0 (only while the left
// button is held does it move the finger); the first finger of a touch screen is touch 0
// as well. Escape and Backspace are the back key; losing focus or minimising pauses the
// app and regaining it resumes; closing the window quits. Positions come out in window
// pixels with the origin at the lower left, as the engine's Screen expects.
class SdlEventTranslator {
public:
    // Window size in points (mouse coordinates) and in drawable pixels (high-DPI).
    void setWindowSize(int pointsW, int pointsH, int pixelsW, int pixelsH);

    // Appends what `e` means to `out`; most events mean nothing.
    void translate(const SDL_Event& e, std::vector<InputEvent>& out);

    bool paused() const { return paused_; }

private:
    Vector2 fromPoints(int x, int y) const;
    Vector2 fromNormalized(float x, float y) const;
    void pointer(InputEvent::Kind k, Vector2 p, std::vector<InputEvent>& out);
    void pause(bool on, std::vector<InputEvent>& out);

    int pointsW_ = 1, pointsH_ = 1, pixelsW_ = 1, pixelsH_ = 1;
    bool mouseDown_ = false;
    bool touchDown_ = false;
    SDL_FingerID finger_ = 0;
    bool paused_ = false;
};

}  // namespace engine
