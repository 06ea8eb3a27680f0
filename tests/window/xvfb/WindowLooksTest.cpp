/*
 * Checks the finer looks of the window drawing by reading screenshot pixels: text outlines,
 * transparency, framed images and animated scale. Each test places its objects at chosen layout
 * positions, runs frames, takes a screenshot and samples points whose colour can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "WindowScene.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using namespace trelix::window_test;

namespace {

const Rgb kBackground{26, 26, 51};

class WindowLooksTest : public WindowScene {};

TEST_F(WindowLooksTest, MaterialsOutlineLabelsAndFadesBlend) {
    Text& plain = text("Plain", "OOOO", 0, 1000, 720, 200);
    plain.setFontSize(120);
    Text& outlined = text("Outlined", "OOOO", 0, 700, 720, 200);
    outlined.setFontSize(120);
    outlined.setMaterialId("Fonts & Materials/NotoSans-Medium Shadow6");
    image("Red", "", 0, 0, 720, 300, {1, 0, 0, 1});
    // Half-transparent white over red gives (255, 128, 128) on the left half. On the right, opaque
    // blue under a group alpha of 0.5 gives (128, 0, 128), so the group's fade must reach the
    // image's colour.
    image("Veil", "", 0, 0, 360, 300, {1, 1, 1, 0.5f});
    GameObject& faded = box("Faded", 360, 0, 360, 300);
    faded.addComponent<CanvasGroup>().setAlpha(0.5f);
    faded.addComponent<Image>().setColor({0, 0, 1, 1});
    frame();
    screenshot();

    // Counts samples darker than the background (26, 26, 51) in a 200 px band from y0 upwards, so
    // bare background adds nothing and only near-black drawing counts.
    auto darkIn = [&](float y0) {
        int dark = 0;
        for (int y = static_cast<int>(y0); y < y0 + 200; y += 2)
            for (int x = 0; x < 720; x += 2) {
                Rgb c = at({static_cast<float>(x), static_cast<float>(y)});
                dark += c.r < 12 && c.g < 12 && c.b < 30;
            }
        return dark;
    };
    EXPECT_EQ(darkIn(1000), 0) << "a label without a material has no outline";
    EXPECT_GT(darkIn(700), 100) << "the shadow material draws a dark outline";
    EXPECT_PRED2(near, at({180, 150}), (Rgb{255, 128, 128})) << at({180, 150});
    EXPECT_PRED2(near, at({540, 150}), (Rgb{128, 0, 128})) << at({540, 150});
}

TEST_F(WindowLooksTest, FramesKeepTheirBorderAndAnimatorsScaleWhatTheyShow) {
    Image& frameImg = image("Frame", "frame", 40, 40, 300, 300, {1, 1, 1, 1});
    (void)frameImg;
    // A pop-up whose open state shows it at half size about its centre.
    GameObject& popup = box("Popup", 360, 640, 300, 300);
    // With a centred pivot the position names the centre: 360 + 150 = 510 and 640 + 150 = 790,
    // which keeps the box where it was created.
    RectTransform::of(popup).setPivot({0.5f, 0.5f});
    RectTransform::of(popup).setAnchoredPosition({510, 790});
    popup.addComponent<Image>().setColor({0, 1, 0, 1});
    // Both scale keys are 0.5, so the result does not depend on how far the animation has run. The
    // 300 px box shrinks to y 715..865: 850 is still inside, 900 is not.
    auto controller = AnimatorController::fromJson(nlohmann::json::parse(R"({
        "default": "Open",
        "states": [{"name": "Open", "length": 1, "loop": true,
                    "tracks": {"scale": [[0, 0.5], [1, 0.5]]}}]})"));
    popup.addComponent<Animator>(controller);
    frame(2);
    screenshot();

    // The frame: its border in full white, its middle a shade darker, 6 px in at any size.
    Rgb border = at({43, 190}), middle = at({190, 190});
    EXPECT_PRED2(near, border, (Rgb{255, 255, 255})) << border;
    EXPECT_LT(middle.r, 220) << middle;
    EXPECT_GT(middle.r, 150) << middle;

    EXPECT_PRED2(near, at({510, 790}), (Rgb{0, 255, 0})) << "centre " << at({510, 790});
    EXPECT_PRED2(near, at({510, 900}), kBackground) << "half size leaves its old edge empty " << at({510, 900});
    EXPECT_PRED2(near, at({510, 850}), (Rgb{0, 255, 0})) << at({510, 850});
}

}  // namespace
