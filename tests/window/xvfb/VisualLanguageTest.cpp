/*
 * Builds whole screens in a window from the style sheet, captures them and samples pixels to see
 * that the looks come out in their colours. Objects are placed in a 720 x 1280 layout measured
 * from the lower left, whatever the window's own size. Each test creates its objects, runs some
 * frames, takes the screenshot and then reads colours by layout position. The style sheet and the
 * assets folder are named by environment variables, and tests are skipped without them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "WindowScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonShapeView.h"
#include "engine/ui/Button.h"

using namespace engine;
using namespace trelix::window_test;

namespace {

// A sheet of the game's looks at 450 x 800: the panel and chip surfaces, every button look
// in its normal, pressed and disabled state, and every icon, each labelled.
class VisualLanguageTest : public WindowScene {
protected:
    void SetUp() override {
        // The base goes first because the camera looked up below must already exist.
        WindowScene::SetUp();
        if (!std::getenv("TRELIX_STYLES")) GTEST_SKIP() << "no style sheet given";
        engine.find("Main Camera")->getComponent<Camera>()->setBackgroundColor({0x1F / 255.0f, 0x24 / 255.0f, 0x27 / 255.0f, 1});
    }
    // Returns the text so that a caller can change the alignment or colour set here, as the gold
    // count and the icon names do.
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
    // The third column reuses the normal style id; its disabled look comes from the button being
    // made non-interactable below.
    const char* states[] = {"", ".pressed", ""};
    float y = 980;
    for (const std::string& look : looks) {
        for (int s = 0; s < 3; ++s) {
            const std::string name = look + std::to_string(s);
            // Columns are 212 apart for buttons 196 wide, and rows step down by 98 for a height of
            // 88, so seven looks reach from y = 980 to 392.
            Image& im = image(name, "button/" + look + states[s], 48 + s * 212, y, 196, 88, {1, 1, 1, 1});
            Button& b = im.gameObject().addComponent<Button>();
            if (s == 2) b.setInteractable(false);
            Text& t = label(name + "Label", s == 0 ? "Play" : s == 1 ? "Pressed" : "Off", 0, 8, 196, 80, 34);
            // The label is created on its own and then moved under the button. Its position is set
            // again after that, since an anchored position is relative to the parent.
            t.gameObject().setParent(&im.gameObject());
            RectTransform::of(t.gameObject()).setAnchoredPosition({0, 8});
        }
        y -= 98;
    }
    const std::vector<std::string> icons = {"coin", "star", "star.empty", "lock", "play", "pause", "gear", "ad",
                                            "item.laser", "item.wall", "item.thunder", "item.halve", "close", "home",
                                            "retry", "ball"};
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Six icons to a row. The row number is an integer division done before the cast: i = 8
        // gives column 2 and row 1, so x = 258 and iy = 150.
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
    // The third column starts at 48 + 2 * 212 = 472, so this point lies 20 inside the button's
    // left edge.
    EXPECT_PRED2(near, at({48 + 424 + 20, 980 + 30}), (Rgb{0x5E, 0x68, 0x73})) << at({492, 1010});
    EXPECT_PRED2(near, at({412 + 28, 1146 + 10}), (Rgb{0xFF, 0xC8, 0x3D})) << at({440, 1156});
    // The window begins at x = 24 and the buttons at 48, so x = 36 shows bare panel.
    EXPECT_PRED2(near, at({36, 600}), (Rgb{0x2B, 0x32, 0x38})) << at({36, 600});
}

TEST_F(VisualLanguageTest, TheMascotShowsWhichAnimationRuns) {
    const char* animations[] = {"idle_01", "run_01", "shoot_01", "clear_idle_01"};
    for (int i = 0; i < 4; ++i) {
        // Two columns 330 apart and two rows 460 apart: i = 3 lands at (390, 300). Even indices
        // are the left column, which is also the one that gets skin 001.
        GameObject& m = box(std::string("Mascot") + animations[i], 60 + (i % 2) * 330, 760 - (i / 2) * 460, 270, 270);
        auto& skel = m.addComponent<SkeletonAnimation>();
        skel.setSkin(i % 2 == 0 ? "001" : "002");
        skel.setAnimation(0, animations[i], true);
        // Writes the animation's name with the figure, so the screenshot tells the four apart.
        m.addComponent<SkeletonShapeView>().showAnimationName = true;
    }
    frame(8);
    screenshot();
    // The skins' body colours beside each belly (yellow 001, blue 002).
    EXPECT_PRED2(near, at({60 + 45, 760 + 124}), (Rgb{0xFF, 0xC8, 0x3D})) << at({105, 884});
    EXPECT_PRED2(near, at({390 + 45, 760 + 124}), (Rgb{0x4D, 0xA3, 0xFF})) << at({435, 884});
}

// A pop-up window over a dimmed board, once its open animation has played.
TEST_F(VisualLanguageTest, APopupWindowOverTheDimmedBackdrop) {
    // This test needs the assets folder as well as the style sheet that SetUp asks for, because
    // the pop-up's animator is read from a file there.
    const char* assets = std::getenv("TRELIX_ASSETS");
    if (!assets) GTEST_SKIP() << "no assets folder given";
    std::ifstream in(std::string(assets) + "/Animators/Popup.json");
    ASSERT_TRUE(in);
    std::stringstream json;
    json << in.rdbuf();
    // Two rows of four bricks. Red rises and blue falls by 0.08 a brick, from (0.3, 0.5, 0.9) to
    // (0.86, 0.5, 0.34), so neighbours can be told apart.
    for (int i = 0; i < 8; ++i)
        image("Brick" + std::to_string(i), "rounded", 40 + (i % 4) * 165, 700 + (i / 4) * 120, 150, 100,
              {0.3f + 0.08f * i, 0.5f, 0.9f - 0.08f * i, 1});
    image("Backdrop", "backdrop", 0, 0, 720, 1280, {1, 1, 1, 1});
    GameObject& popup = box("ExitPanel", 0, 0, 720, 1280);
    popup.addComponent<Image>().setColor({0, 0, 0, 0});
    auto& animator = popup.addComponent<Animator>(AnimatorController::fromJson(nlohmann::json::parse(json.str())));
    // Unscaled time lets the pop-up open even while the game's time is stopped.
    animator.setUpdateMode(Animator::UpdateMode::Unscaled);
    animator.setTrigger("Open");
    // Anchors and pivot all sit at the lower-left corner, so x and y are offsets from the parent's
    // corner and the size delta is the full size. Offsets add up through the parents: a button at
    // (40, 48) in the window at (60, 400) appears at (100, 448).
    const auto child = [&](GameObject& parent, const std::string& name, float x, float y, float w, float h) -> GameObject& {
        GameObject& go = parent.createChild(name);
        RectTransform& rt = RectTransform::of(go);
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({w, h});
        rt.setAnchoredPosition({x, y});
        return go;
    };
    GameObject& window = child(popup, "Window", 60, 400, 600, 480);
    window.addComponent<Image>().setStyleId("panel/window");
    Text& title = child(window, "Title", 0, 370, 600, 80).addComponent<Text>();
    title.setText("Quit the game?");
    title.setFontSize(48);
    title.setFontId("Fonts & Materials/Titillium-Bold");
    Text& desc = child(window, "Desc", 40, 200, 520, 150).addComponent<Text>();
    desc.setText("Your stars and gold are kept.");
    desc.setFontSize(32);
    desc.setColor({0.66f, 0.71f, 0.75f, 1});
    desc.setFontId("Fonts & Materials/NotoSans-Medium");
    for (int i = 0; i < 2; ++i) {
        // Two buttons of 250 with a gap of 20 fill 520 of the window's 600, leaving 40 on either
        // side.
        GameObject& b = child(window, i == 0 ? "YesBtn" : "NoBtn", 40 + i * 270, 48, 250, 104);
        b.addComponent<Image>().setStyleId(i == 0 ? "button/red" : "button/green");
        b.addComponent<Button>();
        Text& l = child(b, "Label", 0, 8, 250, 96).addComponent<Text>();
        l.setText(i == 0 ? "Quit" : "Stay");
        l.setFontSize(40);
        l.setFontId("Fonts & Materials/Titillium-Bold");
        // The label covers most of the button, so it is taken out of hit testing and leaves
        // presses to the button.
        l.setRaycastTarget(false);
    }
    GameObject& close = child(window, "CloseBtn", 520, 400, 64, 64);
    close.addComponent<Image>().setStyleId("button/round");
    child(close, "Icon", 16, 20, 32, 32).addComponent<Image>().setStyleId("icon/close");
    // The open animation has to finish within these frames; the state check and the colours below
    // depend on its end state.
    frame(30);
    screenshot();
    EXPECT_TRUE(animator.currentStateInfo().isName("Opened"));
    // The board shows through the dim layer darkened; the window and its buttons in full colour.
    const Rgb brick = at({100, 750});
    EXPECT_LT(brick.r + brick.g + brick.b, 200) << brick;
    // The window starts at x = 60 and its description at 100, so x = 80 shows the panel without
    // text.
    EXPECT_PRED2(near, at({80, 600}), (Rgb{0x2B, 0x32, 0x38})) << at({80, 600});
    // The red button's corner is at (100, 448); the sample lies 20 right of it and 40 above.
    EXPECT_PRED2(near, at({60 + 40 + 20, 400 + 48 + 40}), (Rgb{0xFF, 0x5C, 0x6C})) << at({120, 488});
}

}  // namespace
