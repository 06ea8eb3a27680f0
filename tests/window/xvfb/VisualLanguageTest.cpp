#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowScene.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace trelix::window_test;

namespace {

// A sheet of the game's looks at 450 x 800: the panel and chip surfaces, every button look
// in its normal, pressed and disabled state, and every icon, each labelled.
class VisualLanguageTest : public WindowScene {
protected:
    void SetUp() override {
        WindowScene::SetUp();
        if (!std::getenv("TRELIX_STYLES")) GTEST_SKIP() << "no style sheet given";
        engine.find("Main Camera")->getComponent<Camera>()->setBackgroundColor({0x1F / 255.0f, 0x24 / 255.0f, 0x27 / 255.0f, 1});
    }
    Text& label(const std::string& name, const std::string& s, float x, float y, float w, float h, float size) {
        Text& t = text(name, s, x, y, w, h);
        t.setFontSize(size);
        t.setColor({0.96f, 0.97f, 0.98f, 1});
        return t;
    }
};

TEST_F(VisualLanguageTest, ButtonLooksAndIconsDrawFromTheStyleSheet) {
    image("Window", "panel/window", 24, 24, 672, 1232, {1, 1, 1, 1});
    image("Header", "panel/header", 48, 1116, 624, 116, {1, 1, 1, 1});
    label("Title", "Looks", 48, 1116, 330, 116, 56);
    image("GoldChip", "panel/chip", 400, 1136, 250, 76, {1, 1, 1, 1});
    image("GoldIcon", "icon/coin", 412, 1146, 56, 56, {1, 1, 1, 1});
    label("Gold", "12,345", 470, 1136, 170, 76, 40).setAlignment(Text::Align::Left);

    const std::vector<std::string> looks = {"green", "blue", "gold", "red", "orange", "purple", "plain"};
    const char* states[] = {"", ".pressed", ""};
    float y = 980;
    for (const std::string& look : looks) {
        for (int s = 0; s < 3; ++s) {
            const std::string name = look + std::to_string(s);
            Image& im = image(name, "button/" + look + states[s], 48 + s * 212, y, 196, 88, {1, 1, 1, 1});
            Button& b = im.gameObject().addComponent<Button>();
            if (s == 2) b.setInteractable(false);
            Text& t = label(name + "Label", s == 0 ? "Play" : s == 1 ? "Pressed" : "Off", 0, 8, 196, 80, 34);
            t.gameObject().setParent(&im.gameObject());
            RectTransform::of(t.gameObject()).setAnchoredPosition({0, 8});
        }
        y -= 98;
    }
    const std::vector<std::string> icons = {"coin", "star", "star.empty", "lock", "play", "pause", "gear", "ad",
                                            "item.laser", "item.wall", "item.thunder", "item.halve", "close", "home",
                                            "retry", "ball"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const float x = 48 + static_cast<float>(i % 6) * 105, iy = 270 - static_cast<float>(i / 6) * 120;
        image("Tile" + std::to_string(i), "panel/inset", x, iy, 92, 108, {1, 1, 1, 1});
        image("Icon" + std::to_string(i), "icon/" + icons[i], x + 14, iy + 34, 64, 64, {1, 1, 1, 1});
        Text& t = label("IconName" + std::to_string(i), icons[i], x, iy + 2, 92, 30, 18);
        t.setColor({0.66f, 0.71f, 0.75f, 1});
    }
    frame(2);
    screenshot();

    // Each look shows its own colours: the green button's face, its darker pressed face, the
    // grey of a disabled one; the coin is gold; the window is the surface colour.
    EXPECT_PRED2(near, at({48 + 98, 980 + 30}), (Rgb{0x3D, 0xD6, 0x8C})) << at({146, 1010});
    EXPECT_PRED2(near, at({48 + 212 + 20, 980 + 30}), (Rgb{0x3D, 0xD6, 0x8C})) << at({280, 1010});
    EXPECT_PRED2(near, at({48 + 424 + 20, 980 + 30}), (Rgb{0x5E, 0x68, 0x73})) << at({492, 1010});
    EXPECT_PRED2(near, at({412 + 28, 1146 + 10}), (Rgb{0xFF, 0xC8, 0x3D})) << at({440, 1156});
    EXPECT_PRED2(near, at({36, 600}), (Rgb{0x2B, 0x32, 0x38})) << at({36, 600});
}

}  // namespace
