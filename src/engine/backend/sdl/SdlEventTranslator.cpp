/*
 * Translates SDL events one at a time into engine input events appended to the caller's list.
 * Mouse and finger share a single pointer: whichever goes down first owns it until its own
 * release, and the other is ignored meanwhile. The mapping relies on the sizes last given to
 * setWindowSize(), so these must be current before positions are translated.
 */
#include "engine/backend/sdl/SdlEventTranslator.h"

#include <algorithm>

namespace engine {

// A size of zero, as a minimised window may report, is raised to 1 to keep the scale's divisor
// from being zero.
void SdlEventTranslator::setWindowSize(int pointsW, int pointsH, int pixelsW, int pixelsH) {
    pointsW_ = std::max(pointsW, 1);
    pointsH_ = std::max(pointsH, 1);
    pixelsW_ = std::max(pixelsW, 1);
    pixelsH_ = std::max(pixelsH, 1);
}

// Aims at the middle of the point, then scales and flips y. With 450 x 800 points and 900 x 1600
// pixels, (0, 0) becomes (1, 1599).
Vector2 SdlEventTranslator::fromPoints(int x, int y) const {
    float sx = static_cast<float>(pixelsW_) / static_cast<float>(pointsW_);
    float sy = static_cast<float>(pixelsH_) / static_cast<float>(pointsH_);
    float px = (static_cast<float>(x) + 0.5f) * sx;
    float py = (static_cast<float>(y) + 0.5f) * sy;
    return {px, static_cast<float>(pixelsH_) - py};
}

// SDL gives finger positions as fractions from the top left: (0.25, 0.25) of 900 x 1600 pixels is
// (225, 1200).
Vector2 SdlEventTranslator::fromNormalized(float x, float y) const {
    return {x * static_cast<float>(pixelsW_), (1.0f - y) * static_cast<float>(pixelsH_)};
}

void SdlEventTranslator::pointer(InputEvent::Kind k, Vector2 p, std::vector<InputEvent>& out) {
    out.push_back(InputEvent::pointer(k, p, PointerSpace::Screen));
}

// Only a change is reported, so losing focus and then being minimised gives a single AppPause, and
// the first of focus or restore gives the AppResume.
void SdlEventTranslator::pause(bool on, std::vector<InputEvent>& out) {
    if (paused_ == on) return;
    paused_ = on;
    out.push_back(InputEvent::of(on ? InputEvent::Kind::AppPause : InputEvent::Kind::AppResume));
}

void SdlEventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(InputEvent::of(K::Quit));
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger path handles them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A press ignored here leaves mouseDown_ false, so its moves and its release are
            // ignored too.
            if (touchDown_ || mouseDown_) break;
            mouseDown_ = true;
            pointer(K::PointerDown, fromPoints(e.button.x, e.button.y), out);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            pointer(K::PointerMove, fromPoints(e.motion.x, e.motion.y), out);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) break;
            mouseDown_ = false;
            pointer(K::PointerUp, fromPoints(e.button.x, e.button.y), out);
            break;
        case SDL_FINGERDOWN:
            if (touchDown_ || mouseDown_) break;  // only the first finger is followed
            touchDown_ = true;
            // Later motion and release must carry this id. A second finger still down when the
            // first lifts is not taken over; it has to be pressed anew.
            finger_ = e.tfinger.fingerId;
            pointer(K::PointerDown, fromNormalized(e.tfinger.x, e.tfinger.y), out);
            break;
        case SDL_FINGERMOTION:
            if (!touchDown_ || e.tfinger.fingerId != finger_) break;
            pointer(K::PointerMove, fromNormalized(e.tfinger.x, e.tfinger.y), out);
            break;
        case SDL_FINGERUP:
            if (!touchDown_ || e.tfinger.fingerId != finger_) break;
            touchDown_ = false;
            pointer(K::PointerUp, fromNormalized(e.tfinger.x, e.tfinger.y), out);
            break;
        case SDL_KEYDOWN:
            // Holding the key down gives one BackKey, not a stream of them.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK)
                out.push_back(InputEvent::of(K::BackKey));
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    pause(true, out);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    pause(false, out);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back(InputEvent::of(K::Quit));
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(true, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(false, out);
            break;
        default:
            break;
    }
}

}  // namespace engine
