/*
 * Draws small scenes in an SDL window and checks the pixels, then queues SDL events and checks how
 * the engine responds. Each drawing test builds its objects through the fixture, runs frames,
 * takes a screenshot and reads colours from it. Layout positions use a 720 x 1280 reference with y
 * upwards, while mouse events use window points with y downwards.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowScene.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace trelix::window_test;

namespace {

const Rgb kBackground{26, 26, 51};

class WindowBackendTest : public WindowScene {};

TEST_F(WindowBackendTest, DrawsWidgetsSpritesLinesParticlesAndText) {
    image("Red", "", 0, 0, 360, 640, {1, 0, 0, 1});
    image("Green", "circle", 400, 700, 240, 240, {0, 1, 0, 1});
    image("Unknown", "no-such-style", 420, 100, 200, 200, {1, 1, 1, 1});
    text("Title", "Hello 123", 0, 1100, 720, 150);

    GameObject& ball = engine.createObject("Ball");
    ball.transform().setPosition({-2.5f, 4.0f, 0});  // 100 reference px per unit: (110, 1040)
    auto& sprite = ball.addComponent<SpriteRenderer>();
    sprite.setStyleId("circle");
    sprite.setColor({1, 1, 0, 1});

    GameObject& bolt = engine.createObject("Bolt");
    auto& line = bolt.addComponent<LineRenderer>();
    // World origin is the layout's centre (360, 640), so this line runs from (460, 540) to (660,
    // 540) and is sampled at its middle.
    line.setPositions(std::vector<Vector3>{{1, -1, 0}, {3, -1, 0}});
    line.setWidth(0.2f, 0.2f);
    line.setColor({0, 1, 1, 1}, {0, 1, 1, 1});

    GameObject& sparks = engine.createObject("Sparks");
    sparks.transform().setPosition({2.5f, 4.0f, 0});
    ParticleSystem::Settings s;
    // With no steady emission and zero speed, the burst at time 0 stays on the emitter at (360 +
    // 250, 640 + 400) = (610, 1040).
    s.rate = 0;
    s.bursts = {{0.0f, 20}};
    s.speed = {0, 0};
    s.size = {0.4f, 0.4f};
    s.color = {1, 0, 1, 1};
    sparks.addComponent<ParticleSystem>(s);

    frame(2);
    screenshot();
    EXPECT_PRED2(near, at({180, 320}), (Rgb{255, 0, 0})) << at({180, 320});
    EXPECT_PRED2(near, at({520, 820}), (Rgb{0, 255, 0})) << at({520, 820});
    // Inside the image's rectangle but about 163 px from its centre, beyond the radius of 120, so
    // a plain square would fail here.
    EXPECT_PRED2(near, at({405, 705}), kBackground) << "outside the circle " << at({405, 705});
    EXPECT_PRED2(near, at({110, 1040}), (Rgb{255, 255, 0})) << "world sprite " << at({110, 1040});
    EXPECT_PRED2(near, at({560, 540}), (Rgb{0, 255, 255})) << "line " << at({560, 540});
    EXPECT_PRED2(near, at({610, 1040}), (Rgb{255, 0, 255})) << "particles " << at({610, 1040});
    EXPECT_FALSE(near(at({520, 200}), kBackground)) << "an unknown style still shows";

    // The label is measured by coverage, not exact glyph pixels: every second pixel of its box is
    // read, and counting rows as well keeps one bright streak from passing as text.
    int lit = 0, rowsWithText = 0;
    for (int y = 1100; y < 1250; y += 2) {
        bool row = false;
        for (int x = 0; x < 720; x += 2) {
            Rgb c = at({static_cast<float>(x), static_cast<float>(y)});
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                ++lit;
                row = true;
            }
        }
        rowsWithText += row;
    }
    EXPECT_GT(lit, 200) << "the label's glyphs are drawn";
    EXPECT_GT(rowsWithText, 10);
    EXPECT_PRED2(near, at({20, 1240}), kBackground) << "a centred label leaves the corner free";
}

TEST_F(WindowBackendTest, ResizedWindowLetterboxesTheLayout) {
    image("Red", "", 0, 0, 720, 1280, {1, 0, 0, 1});
    // The height limits the fit: 800 / 1280 = 0.625, so the layout is 450 px wide and (800 - 450)
    // / 2 = 175 px stay black on each side.
    SDL_SetWindowSize(backend.window(), 800, 800);
    frame(3);
    screenshot();
    // The positions below hold for this window size, so stop here if the resize has not arrived.
    ASSERT_EQ(engine.screen().width(), 800);
    EXPECT_PRED2(near, pixelAt(10, 400), (Rgb{0, 0, 0})) << pixelAt(10, 400);
    EXPECT_PRED2(near, pixelAt(790, 400), (Rgb{0, 0, 0})) << pixelAt(790, 400);
    EXPECT_PRED2(near, pixelAt(400, 400), (Rgb{255, 0, 0})) << pixelAt(400, 400);
    EXPECT_PRED2(near, pixelAt(180, 400), (Rgb{255, 0, 0})) << "the layout starts at x = 175";
}

// SDL copies the event into its queue, so a local will do. A failed ASSERT leaves this helper, not
// the calling test.
void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST_F(WindowBackendTest, MouseClicksButtonsAndKeysReachTheEngine) {
    GameObject& go = box("Play", 100, 100, 200, 100);
    go.addComponent<Image>();
    int clicks = 0;
    go.addComponent<Button>().onClick().addListener([&] { ++clicks; });
    frame();
    // Reference (200, 150) in a 450 x 800 window is point (125, 706).
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 125, 706));
    // Press and release go in separate frames so that the held state can be seen between them.
    frame();
    EXPECT_TRUE(engine.input().pointer().held);
    // One window point is 1.6 reference units, hence the tolerance; y comes out as (800 - 706) /
    // 0.625 = 150.4.
    EXPECT_NEAR(engine.input().pointer().position.x, 200.0f, 2.0f);
    EXPECT_NEAR(engine.input().pointer().position.y, 150.0f, 2.0f);
    push(mouseButton(SDL_MOUSEBUTTONUP, 125, 706));
    frame();
    EXPECT_EQ(clicks, 1);

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    push(esc);
    frame();
    EXPECT_TRUE(engine.input().backPressed());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(backend.quitRequested());
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
