/*
 * Feeds hand-built SDL events to the translator and checks the engine input events that come out,
 * with no window. Positions go from window points with y down to pixels with y up, and in the
 * first test on through the engine's input and screen to the reference layout. The translator
 * remembers which pointer is held and whether the app is paused, so the order of the events in a
 * test matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

// Motion and button events use different members of the SDL_Event union, so the type decides which
// one is filled. Any type but motion is filled in as a left button event.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Reduces the events to their kinds, so that one comparison checks number and order together.
std::vector<InputEvent::Kind> kinds(const std::vector<InputEvent>& v) {
    std::vector<InputEvent::Kind> out;
    for (auto& e : v) out.push_back(e.kind);
    return out;
}

using K = InputEvent::Kind;

// Where a click lands in the reference layout, through the engine's own input and screen.
struct Case {
    const char* name;
    int pointsW, pointsH, pixelsW, pixelsH;
    int x, y;           // mouse, window points from the top left
    Vector2 reference;  // expected
};

TEST(SdlEventTranslatorTest, MouseLandsOnTheReferenceLayout) {
    // A click counts as the middle of its point. At 450 x 800 the scale to the layout is 1.6, so
    // (0, 0) becomes (0.5, 799.5) and then (0.8, 1279.2). In the 800 x 800 window the view is 450
    // wide with a bar of 175 on each side: x = 100 gives (100.5 - 175) * 1.6 = -119.2, outside the
    // layout and not clamped.
    const Case cases[] = {
        {"default window, top left", 450, 800, 450, 800, 0, 0, {0.8f, 1279.2f}},
        {"default window, centre", 450, 800, 450, 800, 225, 400, {360.8f, 639.2f}},
        {"high-DPI doubles the pixels", 450, 800, 900, 1600, 225, 400, {360.8f, 639.2f}},
        {"square window: bars left and right", 800, 800, 800, 800, 400, 400, {360.8f, 639.2f}},
        {"in the left bar", 800, 800, 800, 800, 100, 400, {-119.2f, 639.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        engine.screen().setSize(c.pixelsW, c.pixelsH);
        SdlEventTranslator t;
        // The translator needs both sizes to turn points into pixels, while the screen above works
        // in pixels alone.
        t.setWindowSize(c.pointsW, c.pointsH, c.pixelsW, c.pixelsH);
        std::vector<InputEvent> out;
        t.translate(mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y), out);
        ASSERT_EQ(out.size(), 1u);
        engine.input().push(out[0]);
        // A pushed event shows in the pointer state once a frame begins.
        engine.input().beginFrame(engine);
        EXPECT_TRUE(engine.input().pointer().downThisFrame);
        EXPECT_NEAR(engine.input().pointer().position.x, c.reference.x, 0.01f);
        EXPECT_NEAR(engine.input().pointer().position.y, c.reference.y, 0.01f);
    }
}

TEST(SdlEventTranslatorTest, MouseIsTouchZeroOnlyWhileHeld) {
    SdlEventTranslator t;
    t.setWindowSize(450, 800, 450, 800);
    std::vector<InputEvent> out;
    t.translate(mouse(SDL_MOUSEMOTION, 10, 10), out);             // hovering: no finger
    t.translate(mouse(SDL_MOUSEBUTTONUP, 10, 10), out);           // stray release
    t.translate(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), out);  // a touch's echo
    EXPECT_TRUE(out.empty());
    t.translate(mouse(SDL_MOUSEBUTTONDOWN, 10, 10), out);
    t.translate(mouse(SDL_MOUSEMOTION, 20, 30), out);
    // The mouse already owns touch zero, so this finger adds no event and the later release still
    // belongs to the mouse.
    t.translate(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), out);       // a finger while the mouse holds
    t.translate(mouse(SDL_MOUSEBUTTONUP, 20, 30), out);
    EXPECT_EQ(kinds(out), (std::vector<K>{K::PointerDown, K::PointerMove, K::PointerUp}));
    // The point (20, 30) moves to its middle and y is flipped against the height of 800, giving
    // 769.5.
    EXPECT_EQ(out[1].position, (Vector2{20.5f, 800.0f - 30.5f}));
}

TEST(SdlEventTranslatorTest, FirstFingerIsTouchZero) {
    SdlEventTranslator t;
    t.setWindowSize(450, 800, 900, 1600);
    std::vector<InputEvent> out;
    t.translate(finger(SDL_FINGERDOWN, 3, 0.25f, 0.75f), out);
    t.translate(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), out);   // second finger: not followed
    t.translate(finger(SDL_FINGERMOTION, 4, 0.6f, 0.5f), out);
    t.translate(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f), out);
    // Lifting the second finger must not release the pointer that the first one still holds.
    t.translate(finger(SDL_FINGERUP, 4, 0.6f, 0.5f), out);
    t.translate(finger(SDL_FINGERUP, 3, 0.5f, 0.5f), out);
    EXPECT_EQ(kinds(out), (std::vector<K>{K::PointerDown, K::PointerMove, K::PointerUp}));
    // Fractions scale straight to pixels, without the mouse's half point: 0.25 * 900 = 225 and (1
    // - 0.75) * 1600 = 400.
    EXPECT_EQ(out[0].position, (Vector2{225.0f, 400.0f}));
}

TEST(SdlEventTranslatorTest, KeysWindowAndLifecycle) {
    SdlEventTranslator t;
    std::vector<InputEvent> out;
    // Escape and Backspace both come out as the back key; an ordinary letter such as the one below
    // gives no event.
    t.translate(key(SDLK_ESCAPE), out);
    t.translate(key(SDLK_BACKSPACE), out);
    t.translate(key(SDLK_ESCAPE, true), out);  // auto-repeat is not another press
    t.translate(key(SDLK_a), out);
    t.translate(window(SDL_WINDOWEVENT_FOCUS_LOST), out);
    t.translate(window(SDL_WINDOWEVENT_MINIMIZED), out);  // already paused
    EXPECT_TRUE(t.paused());
    // Being restored and gaining focus together must give a single resume, as losing focus and
    // being minimized gave a single pause.
    t.translate(window(SDL_WINDOWEVENT_RESTORED), out);
    t.translate(window(SDL_WINDOWEVENT_FOCUS_GAINED), out);
    t.translate(window(SDL_WINDOWEVENT_CLOSE), out);
    EXPECT_EQ(kinds(out), (std::vector<K>{K::BackKey, K::BackKey, K::AppPause, K::AppResume, K::Quit}));
}

}  // namespace
