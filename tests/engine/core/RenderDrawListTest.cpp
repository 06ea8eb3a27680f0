/*
 * Builds the flat list of draw items for a scene and checks its back to front order, corners,
 * colours and clips. The fixture adds a main camera to the UI scene; sprites are placed through
 * it, while a canvas either lies over everything or sorts among the sprites when it is set to
 * camera space. Positions in the items are reference pixels on a 720 by 1280 layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldClip.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class RenderDrawListTest : public engine::testing::UiScene {
protected:
    Camera* cam = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        GameObject& c = engine.createObject("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -10});
        cam = &c.addComponent<Camera>();
    }
    SpriteRenderer& sprite(const std::string& name, Vector3 at, const char* layer, int order) {
        GameObject& go = engine.createObject(name);
        go.transform().setPosition(at);
        SpriteRenderer& s = go.addComponent<SpriteRenderer>();
        s.setStyleId(name);
        s.setSortingLayer(layer);
        s.setSortingOrder(order);
        return s;
    }
    // Reduces a fresh draw list to object names. Each item points back to its source component, so
    // the objects must be alive while the list is read.
    std::vector<std::string> order() {
        std::vector<DrawItem> items;
        DrawList::build(engine, items);
        std::vector<std::string> names;
        for (auto& d : items) names.push_back(d.source->gameObject().name());
        return names;
    }
};

TEST_F(RenderDrawListTest, BackToFrontByLayerOrderThenHierarchy) {
    // Made before Brick but drawn after it, because sorting order 5 outranks creation order.
    sprite("Ball", {0, 0, 0}, "Default", 5);
    sprite("Brick", {1, 1, 0}, "Default", 0);
    sprite("Skin", {0, 2, 0}, "UI_Over", 0);
    // Created ahead of the camera canvas and still drawn last: a canvas left out of camera space
    // comes after even the "UI_Over" sprite.
    GameObject& overlay = canvas("Overlay", 0);
    image(overlay, "Popup", 0, 0, 100, 100);
    image(overlay, "PopupButton", 10, 10, 20, 20);
    GameObject& game = canvas("GameCanvas", 0);
    game.getComponent<Canvas>()->setRenderSpace(Canvas::RenderSpace::Camera);
    game.getComponent<Canvas>()->setWorldCamera(cam);
    image(game, "Hud", 0, 0, 100, 100);  // layer "UI": above Default sprites, below UI_Over
    EXPECT_EQ(order(), (std::vector<std::string>{"Brick", "Ball", "Hud", "Skin", "Popup", "PopupButton"}));
}

TEST_F(RenderDrawListTest, PlacesAndFadesWhatItDraws) {
    SpriteRenderer& ball = sprite("Ball", {1, -2, 0}, "Default", 0);
    ball.setSize({0.2f, 0.2f});
    GameObject& root = canvas("Canvas");
    GameObject& panel = box(root, "Panel", 100, 100, 200, 200);
    panel.addComponent<CanvasGroup>().setAlpha(0.5f);
    panel.addComponent<RectMask>();
    Image& icon = image(panel, "Icon", 150, 150, 100, 100);
    icon.setColor({1, 0, 0, 1});
    // Fully transparent, so it yields no item; the list holds just the ball and the icon.
    image(panel, "Faded", 0, 0, 10, 10).setColor(Color::clear());
    std::vector<DrawItem> items;
    DrawList::build(engine, items);
    ASSERT_EQ(items.size(), 2u);
    // The ball is 0.2 wide around x = 1, so its left edge is at 0.9 units, or 90 px right of the
    // centre at 360. Its upper edge is at -2 + 0.1 = -1.9 units, 190 px under 640.
    EXPECT_NEAR(items[0].corners[0].x, 360 + 90, 1e-3);  // 100 px per unit at size 6.4
    EXPECT_NEAR(items[0].corners[2].y, 640 - 190, 1e-3);
    EXPECT_EQ(items[1].kind, DrawItem::Kind::UiImage);
    // Offsets add up through the parents: 100 for the panel plus 150 for the icon.
    EXPECT_EQ(items[1].corners[0], (Vector2{250, 250}));
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    ASSERT_TRUE(items[1].clip.has_value());
    // The clip is the panel's whole rect. The icon spans 250 to 350 and the panel ends at 300, so
    // part of the icon is cut.
    EXPECT_EQ(*items[1].clip, (Rect{100, 100, 200, 200}));
}

}  // namespace

namespace {

TEST_F(RenderDrawListTest, WorldClipCutsPicturesAndLabelsBelowIt) {
    GameObject& bricks = engine.createObject("Bricks");
    // Up to y = 1 in the world; the camera shows 100 reference pixels a unit.
    bricks.addComponent<WorldClip>().setRect({-5.0f, -5.0f, 10.0f, 6.0f});
    GameObject& brick = bricks.createChild("Brick");
    // Centred on the clip's upper edge, so the clip cuts through the sprite.
    brick.transform().setPosition({0, 1, 0});
    brick.addComponent<SpriteRenderer>().setStyleId("brick");
    // Two levels below the clip, which must therefore reach past direct children, and to text as
    // well as sprites.
    brick.createChild("Label").addComponent<WorldText>().setText("9");
    sprite("Ball", {0, 0, 0}, "Default", 0);
    std::vector<DrawItem> items;
    DrawList::build(engine, items);
    int clipped = 0;
    for (const DrawItem& d : items) {
        const std::string& name = d.source->gameObject().name();
        if (name == "Ball") {
            EXPECT_FALSE(d.clip.has_value());
            continue;
        }
        ASSERT_TRUE(d.clip.has_value()) << name;
        // The clip is set in world units but items carry it in reference pixels: y = 1 becomes 640
        // + 100 = 740.
        const Vector2 top = cam->worldToReference({0, 1, 0});
        EXPECT_NEAR(d.clip->y + d.clip->height, top.y, 0.01f) << name;
        ++clipped;
    }
    // Brick and label; without this count the test would pass if either were missing from the
    // list.
    EXPECT_EQ(clipped, 2);
}

}  // namespace
