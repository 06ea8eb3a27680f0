/*
 * Checks the conversions between world units, the 720 by 1280 reference layout and real screen
 * pixels, along with sprite styles and sprite corners. Screen maps reference to screen pixels and
 * Camera maps world to reference, so going from screen to world needs both. Each test sets up its
 * own objects and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteStyles.h"

using namespace engine;

namespace {

struct LetterboxCase {
    int w, h;
    Rect viewport;
};

TEST(RenderScreenTest, LetterboxKeepsTheLayoutWholeAndCentred) {
    // The scale is the smaller of width / 720 and height / 1280, and the space left over is split
    // evenly. For 1920 x 1080 that is 1080 / 1280 = 0.84375, a width of 607.5 and a left bar of
    // (1920 - 607.5) / 2 = 656.25.
    const LetterboxCase cases[] = {
        {720, 1280, {0, 0, 720, 1280}},
        {1440, 2560, {0, 0, 1440, 2560}},
        {1080, 2400, {0, 240, 1080, 1920}},   // tall phone: bars top and bottom
        {1920, 1080, {656.25f, 0, 607.5f, 1080}},  // desktop window: bars left and right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen s;
        s.setSize(c.w, c.h);
        EXPECT_EQ(s.viewport(), c.viewport);
        Vector2 corner = s.referenceToScreen({720, 1280});
        EXPECT_NEAR(corner.x, c.viewport.x + c.viewport.width, 1e-3);
        EXPECT_NEAR(corner.y, c.viewport.y + c.viewport.height, 1e-3);
        Vector2 back = s.screenToReference(s.referenceToScreen({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3);
        EXPECT_NEAR(back.y, 456, 1e-3);
    }
}

TEST(RenderScreenTest, SafeAreaInReferencePixels) {
    Screen s;
    s.setSize(1080, 1920);
    EXPECT_EQ(s.safeAreaInReference(), (Rect{0, 0, 720, 1280}));
    // The scale is 1.5 here, so 1800 screen pixels become 1200 reference pixels.
    s.setSafeArea({0, 0, 1080, 1800});  // a notch takes 120 px at the top
    EXPECT_EQ(s.safeAreaInReference(), (Rect{0, 0, 720, 1200}));
    s.setSize(1080, 2400);  // resizing gives the whole screen back
    EXPECT_EQ(s.safeArea(), (Rect{0, 0, 1080, 2400}));
    // The layout covers y 240 to 2160 and the safe area 100 to 2300, so the result is held to the
    // layout and does not grow past it.
    s.setSafeArea({0, 100, 1080, 2200});  // inside the bars: the whole layout is safe
    EXPECT_EQ(s.safeAreaInReference(), (Rect{0, 0, 720, 1280}));
}

TEST(RenderScreenTest, CameraMapsWorldToReferenceAndScreen) {
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    GameObject& go = engine.createObject("Main Camera");
    go.transform().setPosition({0, 0, -10});
    Camera& cam = go.addComponent<Camera>();
    // The size is half the visible height: 1280 / (2 * 8) = 80.
    cam.setOrthographicSize(8.0f);  // a narrow screen's size: 80 px per unit
    Vector2 r = cam.worldToReference({1, -2, 0});
    EXPECT_NEAR(r.x, 360 + 80, 1e-3);
    EXPECT_NEAR(r.y, 640 - 160, 1e-3);
    // The shake moves the view, so the centre of the layout now maps to x = 0.05 in the world.
    cam.setShakeOffset({0.05f, 0});
    Vector3 w = cam.referenceToWorld({360, 640});
    EXPECT_NEAR(w.x, 0.05f, 1e-6);
    engine.screen().setSize(1440, 2560);
    // The scale is 2, so 160 screen pixels right of the centre are 80 reference pixels, which is
    // one unit on top of the shake offset.
    Vector3 fromScreen = cam.screenToWorld(engine.screen(), {720 + 160, 1280});
    EXPECT_NEAR(fromScreen.x, 0.05f + 1.0f, 1e-4);
    EXPECT_EQ(cam.viewWorldRect().height, 16.0f);
}

TEST(RenderScreenTest, SpriteStylesLoadAndSkipMalformedEntries) {
    LogCapture logs;
    SpriteStyles styles;
    ASSERT_TRUE(styles.loadText(R"({"styles": {
        "ball": {"shape": "circle", "color": "#FF000080"},
        "panel": {"shape": "nineSlice", "border": [4, 8, 12, 16]},
        "button": {"shape": "roundedRect", "radius": 16, "color": [1, 0.5, 0]},
        "frame": {"shape": "nineSlice", "border": 6},
        "broken": {"shape": "hexagon"},
        "negative": {"shape": "roundedRect", "radius": -3}
    }})"));
    // Six entries less the two malformed ones: a bad entry is skipped with a log line and does not
    // fail the whole load.
    EXPECT_EQ(styles.size(), 4u);
    const SpriteStyle* ball = styles.find("ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->shape, SpriteStyle::Shape::Circle);
    EXPECT_NEAR(ball->color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(styles.get("panel").border[3], 16.0f);
    // A single border number is not kept for the first side alone; index 1 has it too.
    EXPECT_EQ(styles.get("frame").border[1], 6.0f);
    EXPECT_EQ(styles.get("button").radius, 16.0f);
    // An unknown name gives a plain rectangle, so callers of get() need no null check.
    EXPECT_EQ(styles.get("missing").shape, SpriteStyle::Shape::Rect);
    EXPECT_TRUE(logs.contains("sprite style \"broken\" is malformed"));
    EXPECT_TRUE(logs.contains("sprite style \"negative\" is malformed"));
    EXPECT_FALSE(styles.loadText("[1, 2]"));
    EXPECT_FALSE(styles.loadText("{not json"));
    // Neither of the failed loads has touched the styles already held.
    EXPECT_EQ(styles.size(), 4u);
}

TEST(RenderScreenTest, SpriteCornersFollowTheObject) {
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    GameObject& go = engine.createObject("Brick");
    go.transform().setPosition({2, 3, 0});
    go.transform().setLocalScale({2, 1, 1});
    SpriteRenderer& s = go.addComponent<SpriteRenderer>();
    s.setSize({0.5f, 0.5f});
    auto c = s.worldCorners();
    // The width is 0.5 * 2 = 1 around x = 2, so the left edge is at 1.5. The height is not scaled,
    // which puts the upper edge at 3 + 0.25.
    EXPECT_FLOAT_EQ(c[0].x, 1.5f);
    EXPECT_FLOAT_EQ(c[2].y, 3.25f);
    EXPECT_TRUE(s.isVisible());
    s.setColor(Color::clear());
    EXPECT_FALSE(s.isVisible());
    LogCapture logs;
    s.setSortingLayer("Nowhere");
    EXPECT_TRUE(logs.contains("unknown sorting layer \"Nowhere\""));
}

}  // namespace
