/*
 * Checks where rectangles end up and what can be seen, with positions worked out by hand in the
 * 720 x 1280 reference layout, whose origin is the bottom left corner. The tests set anchors,
 * offsets, pivots and scales on small trees and read back the rectangle in reference pixels. Two
 * go further: one through a camera to world units, one through groups, the canvas and a mask to
 * visibility.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

class UiLayoutTest : public engine::testing::UiScene {};

TEST_F(UiLayoutTest, RootCanvasIsTheReferenceLayout) {
    GameObject& root = canvas("Canvas");
    RectTransform& rt = RectTransform::of(root);
    EXPECT_EQ(rt.size(), (Vector2{720, 1280}));
    EXPECT_EQ(rt.referenceRect(), (Rect{0, 0, 720, 1280}));
    // Overlay: world x, y are reference pixels.
    GameObject& icon = box(root, "Icon", 100, 200, 50, 50);
    Vector3 w = icon.transform().position();
    EXPECT_FLOAT_EQ(w.x, 100);
    EXPECT_FLOAT_EQ(w.y, 200);
}

TEST_F(UiLayoutTest, StretchedChildrenFollowTheirParent) {
    GameObject& root = canvas("Canvas");
    GameObject& panel = box(root, "Panel", 0, 0, 400, 300);
    RectTransform& bar = RectTransform::of(panel.createChild("Bar"));
    bar.setAnchors({0, 1}, {1, 1});  // a strip along the top edge
    bar.setPivot({0.5f, 1});
    // On a stretched axis the size is added to the parent's: 400 - 20 makes 380 wide, while the
    // height is a plain 50. The top edge sits 10 below the panel's 300, so the bar starts at y =
    // 240.
    bar.setSizeDelta({-20, 50});
    bar.setAnchoredPosition({0, -10});
    EXPECT_EQ(bar.referenceRect(), (Rect{10, 240, 380, 50}));
    RectTransform::of(panel).setSizeDelta({600, 500});
    // Nothing is set on the bar again; its rectangle follows from the panel's new size: 600 - 20
    // wide, and 500 - 10 - 50 for y.
    EXPECT_EQ(bar.referenceRect(), (Rect{10, 440, 580, 50}));
    EXPECT_EQ(bar.anchoredPosition(), (Vector2{0, -10}));
}

TEST_F(UiLayoutTest, OffsetsSetTheEdges) {
    GameObject& root = canvas("Canvas");
    RectTransform& area = RectTransform::of(root.createChild("AreaRoot"));
    area.setAnchors({0, 0}, {1, 1});
    // left 10, top 20, right 30, bottom 40
    area.setOffsetMin({10, 40});
    // The maximum offset is measured from the top right corner, so insets there are negative. What
    // is left is 720 - 10 - 30 by 1280 - 40 - 20.
    area.setOffsetMax({-30, -20});
    EXPECT_EQ(area.offsetMin(), (Vector2{10, 40}));
    EXPECT_EQ(area.offsetMax(), (Vector2{-30, -20}));
    EXPECT_EQ(area.referenceRect(), (Rect{10, 40, 680, 1220}));
}

TEST_F(UiLayoutTest, ScaledAndMovedParentsMapPointsBothWays) {
    GameObject& root = canvas("Canvas");
    GameObject& holder = box(root, "Holder", 200, 200, 100, 100);
    holder.transform().setLocalScale({2, 2, 1});
    GameObject& child = box(holder, "Child", 10, 10, 20, 20);
    RectTransform& rt = RectTransform::of(child);
    // The holder's scale of 2 acts on both offset and size: 200 + 2 * 10 is 220, and 20 px become
    // 40.
    EXPECT_EQ(rt.referenceRect(), (Rect{220, 220, 40, 40}));
    EXPECT_TRUE(rt.containsReferencePoint({250, 250}));
    EXPECT_FALSE(rt.containsReferencePoint({215, 250}));
    Vector2 back = rt.referenceToLocal(rt.localToReference({3, 4}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST_F(UiLayoutTest, CameraCanvasWidgetsSitWhereTheCameraShowsThem) {
    GameObject& camObj = engine.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.transform().setPosition({1, 2, -10});
    Camera& cam = camObj.addComponent<Camera>();
    GameObject& root = canvas("GameCanvas");
    Canvas& c = *root.getComponent<Canvas>();
    c.setRenderSpace(Canvas::RenderSpace::Camera);
    c.setWorldCamera(&cam);
    GameObject& marker = box(root, "Marker", 360, 190, 0, 0);  // 450 px below the centre
    Vector3 w = marker.transform().position();
    EXPECT_NEAR(w.x, 1.0f, 1e-5);
    // The canvas centre, y = 640, lies where the camera looks, and 100 px make one world unit. The
    // marker at 190 is 450 px lower, which is 4.5 units below the camera's y of 2.
    EXPECT_NEAR(w.y, 2.0f - 4.5f, 1e-5);
    EXPECT_EQ(Camera::main(engine), &cam);
}

TEST_F(UiLayoutTest, VisibilityFollowsGroupsCanvasAndMasks) {
    GameObject& root = canvas("Canvas");
    GameObject& panel = box(root, "Panel", 0, 0, 300, 300);
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    Image& img = image(panel, "Img", 200, 200, 200, 200);
    img.setColor({1, 1, 1, 0.5f});
    group.setAlpha(0.5f);
    // The alphas multiply: 0.5 of the image by 0.5 of its group.
    EXPECT_FLOAT_EQ(img.effectiveAlpha(), 0.25f);
    EXPECT_TRUE(img.isVisible());
    group.setAlpha(0);
    EXPECT_FALSE(img.isVisible());
    group.setAlpha(1);
    root.getComponent<Canvas>()->setEnabled(false);
    EXPECT_FALSE(img.isVisible());
    root.getComponent<Canvas>()->setEnabled(true);
    EXPECT_FALSE(img.clipRect().has_value());
    panel.addComponent<RectMask>();
    ASSERT_TRUE(img.clipRect().has_value());
    // The clip is the mask's whole rectangle, not its overlap with the image, which would be only
    // 100 x 100.
    EXPECT_EQ(*img.clipRect(), (Rect{0, 0, 300, 300}));
}

}  // namespace
