/*
 * Checks how sprite styles are read from JSON and how buttons pick a style for their state when
 * the draw list is built. Style text is loaded into a SpriteStyles, and looks are then read back
 * by id, including those that borrow from another look or take colours from the palette. Faulty
 * entries must be dropped and logged one by one. A further test loads a style sheet from an assets
 * folder when the environment names one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteStyles.h"

using namespace engine;

namespace {

TEST(StyleSheetTest, PaletteLikeLayersAndStateLooks) {
    LogCapture logs;
    SpriteStyles styles;
    // Loading succeeds although five entries are faulty, because a bad style costs only itself and
    // not the sheet.
    ASSERT_TRUE(styles.loadText(R"({
        "palette": {"green": "#3DD68C", "shade": "#15191C"},
        "styles": {
            "button/green": {"pressed": "button/green.pressed", "disabled": "button/off", "layers": [
                {"shape": "roundedRect", "radius": 26, "color": "@shade"},
                {"shape": "roundedRect", "radius": 26, "inset": [0, 0, 0, 8], "color": "@green"}]},
            "button/green.pressed": {"like": "button/green", "pressed": ""},
            "button/off": {"shape": "roundedRect", "color": "@shade/0.5"},
            "icon/star": {"layers": [{"shape": "polygon", "points": [[0.5, 0], [1, 1], [0, 1]], "rotation": 15}]},
            "icon/halve": {"layers": [{"shape": "ring", "box": [0, 0.1, 0.8, 0.8], "start": 180, "end": 360}]},
            "badColour": {"shape": "rect", "color": "@nowhere"},
            "badLayer": {"layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]},
            "orphan": {"like": "missing"},
            "loopA": {"like": "loopB"},
            "loopB": {"like": "loopA"}
        }})"));
    const SpriteStyle& b = styles.get("button/green");
    EXPECT_EQ(b.shape, SpriteStyle::Shape::Layers);
    ASSERT_EQ(b.layers.size(), 2u);
    // The second layer takes "@green" from the palette, #3DD68C, whose middle byte D6 is the green
    // part.
    EXPECT_NEAR(b.layers[1].color.g, 0xD6 / 255.0f, 1e-6);
    EXPECT_EQ(b.layers[1].inset[3], 8.0f);
    EXPECT_EQ(b.pressed, "button/green.pressed");
    // A look "like" another keeps its layers and replaces what it names.
    const SpriteStyle& p = styles.get("button/green.pressed");
    // "like" copies the layers and the disabled look, while the empty "pressed" replaces the
    // inherited one. Without that, the pressed look would name itself as its own pressed look.
    EXPECT_EQ(p.layers.size(), 2u);
    EXPECT_EQ(p.pressed, "");
    EXPECT_EQ(p.disabled, "button/off");
    // The part after the slash in "@shade/0.5" sets the opacity of the palette colour.
    EXPECT_NEAR(styles.get("button/off").color.a, 0.5f, 1e-6);
    EXPECT_EQ(styles.get("icon/star").layers[0].points.size(), 3u);
    EXPECT_EQ(styles.get("icon/star").layers[0].rotation, 15.0f);
    EXPECT_EQ(styles.get("icon/halve").layers[0].kind, SpriteLayer::Kind::Ring);
    EXPECT_EQ(styles.get("icon/halve").layers[0].box[1], 0.1f);
    // In order: a colour not in the palette, a polygon of only two points, a "like" with no
    // target, and two looks that refer to each other. Each must be absent and named in the log.
    for (const char* bad : {"badColour", "badLayer", "orphan", "loopA", "loopB"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(styles.find(bad), nullptr);
        EXPECT_TRUE(logs.contains("sprite style \"" + std::string(bad) + "\""));
    }
}

// Every look of the game's own style sheet loads.
TEST(StyleSheetTest, TheGameStyleSheetLoadsWhole) {
    // The folder comes from the environment, so the test is skipped, not failed, where no assets
    // are available.
    const char* assets = std::getenv("TRELIX_ASSETS");
    if (!assets) GTEST_SKIP() << "no assets folder given";
    std::ifstream in(std::string(assets) + "/Sprites/styles.json");
    ASSERT_TRUE(in) << "no Sprites/styles.json in the assets";
    std::stringstream text;
    text << in.rdbuf();
    LogCapture logs;
    SpriteStyles styles;
    ASSERT_TRUE(styles.loadText(text.str()));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(logs.errors().empty()) << logs.errors().front();
    for (const char* id : {"icon/coin", "icon/star", "icon/lock", "icon/play", "icon/pause", "icon/gear", "icon/ad",
                           "icon/item.laser", "icon/item.wall", "icon/item.thunder", "icon/item.halve", "backdrop",
                           "panel/window", "button/green", "button/disabled"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(styles.find(id), nullptr);
    }
    // A state look may be empty, which means there is none, but a name that is given must lead to
    // a loaded style.
    for (const std::string& id : styles.ids()) {
        const SpriteStyle& s = styles.get(id);
        for (const std::string* look : {&s.pressed, &s.disabled})
            EXPECT_TRUE(look->empty() || styles.find(*look)) << id << " names the missing look " << *look;
    }
}

class StateLookTest : public engine::testing::UiScene {};

// Shows both ways a button displays its state: a style with looks of its own switches id and keeps
// white, and a style without them keeps its id and is dimmed.
TEST_F(StateLookTest, WidgetsTakeTheLookOfTheirState) {
    SpriteStyles styles;
    ASSERT_TRUE(styles.loadText(R"({"styles": {
        "button/green": {"shape": "roundedRect", "pressed": "button/green.pressed", "disabled": "button/off"},
        "button/green.pressed": {"shape": "roundedRect"},
        "button/off": {"shape": "roundedRect"},
        "tinted": {"shape": "roundedRect"}}})"));
    GameObject& root = canvas("Canvas");
    Button& look = button(root, "NextBtn", 100, 100, 200, 80, nullptr);
    look.gameObject().getComponent<Image>()->setStyleId("button/green");
    Button& plain = button(root, "RetryBtn", 400, 100, 200, 80, nullptr);
    plain.gameObject().getComponent<Image>()->setStyleId("tinted");
    // Builds a new draw list on each call, so the result reflects the widgets' state at that
    // moment. It returns the first item drawn by the named object, or a default item if there is
    // none.
    const auto drawn = [&](const char* name) {
        std::vector<DrawItem> items;
        DrawList::build(engine, items, &styles);
        for (const DrawItem& d : items)
            if (d.source->gameObject().name() == name) return d;
        return DrawItem{};
    };
    EXPECT_EQ(drawn("NextBtn").styleId, "button/green");
    EXPECT_EQ(drawn("NextBtn").color, Color::white());
    // The point is the middle of NextBtn, which spans 200 by 80 from (100, 100).
    engine.input().pointerDown({200, 140}, PointerSpace::Reference);
    frame();
    EXPECT_EQ(drawn("NextBtn").styleId, "button/green.pressed");
    EXPECT_EQ(drawn("NextBtn").color, Color::white()) << "a look of its own is not tinted";
    // Released before the buttons are disabled, so that the later checks see the disabled state
    // and not a lingering press.
    engine.input().pointerUp({200, 140}, PointerSpace::Reference);
    frame();
    look.setInteractable(false);
    plain.setInteractable(false);
    EXPECT_EQ(drawn("NextBtn").styleId, "button/off");
    // Without a look for the state the picture is dimmed as before.
    EXPECT_EQ(drawn("RetryBtn").styleId, "tinted");
    EXPECT_LT(drawn("RetryBtn").color.a, 1.0f);
}

}  // namespace
