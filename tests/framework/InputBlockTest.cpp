/*
 * Checks how raycasters are switched off for a while and back on, both through opening a popup and
 * through the helper calls beneath. A block takes effect within the call that starts it and ends
 * after real time has passed, so the tests count frames of known length. The helper can also hand
 * back the restoring function, which lets a test end the block itself.
 */
#include <functional>

#include "FrameworkFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/halcyx/HalcyxHelper.h"
#include "framework/halcyx/UIPopupPanel.h"

using namespace Net::Orvane::Halcyx;
using engine::GraphicRaycaster;

namespace {

class InputBlockTest : public FrameworkFixture {
protected:
    GraphicRaycaster& raycaster(const char* name) {
        return object(name).addComponent<GraphicRaycaster>();
    }
};

TEST_F(InputBlockTest, OpeningAPopupBlocksForHalfASecondOfRealTimeEvenAtTimeScaleZero) {
    GraphicRaycaster& menu = raycaster("MenuCanvas");
    GraphicRaycaster& hud = raycaster("HudCanvas");
    auto& pause = object("Pause").addComponent<UIPopupPanel>();
    engine.setTimeScale(0.0f);
    pause.Open();
    EXPECT_FALSE(menu.enabled());
    EXPECT_FALSE(hud.enabled());
    // Four frames make 0.4 s and six make 0.6 s, on either side of the 0.5 s limit. At time scale
    // 0 a scaled clock would never get there.
    frames(4, 0.1f);
    EXPECT_FALSE(menu.enabled()) << "0.4 s in";
    frames(2, 0.1f);
    EXPECT_TRUE(menu.enabled());
    EXPECT_TRUE(hud.enabled());
}

TEST_F(InputBlockTest, TapsDoNothingWhileAPopupOpens) {
    engine::GameObject& canvas = object("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<GraphicRaycaster>();
    engine::GameObject& go = object("Play", &canvas);
    auto& rect = engine::RectTransform::of(go);
    rect.setSizeDelta({200, 100});
    rect.setAnchoredPosition({0, 0});  // centred on the 720 x 1280 layout
    go.addComponent<engine::Image>();
    int clicks = 0;
    go.addComponent<engine::Button>().onClick().addListener([&] { ++clicks; });
    // Press and release fall in separate frames, so a tap takes 0.1 s.
    auto tap = [&] {
        engine.input().pointerDown({360, 640}, engine::PointerSpace::Reference);
        frames(1, 0.05f);
        engine.input().pointerUp({360, 640}, engine::PointerSpace::Reference);
        frames(1, 0.05f);
    };
    tap();
    // The first tap proves that the button can be hit, so the unchanged count afterwards must come
    // from the block.
    ASSERT_EQ(clicks, 1);
    object("Help").addComponent<UIPopupPanel>().Open();
    tap();
    EXPECT_EQ(clicks, 1);
    // The blocked tap used 0.1 s and these frames add 0.4 s, which reaches the end of the 0.5 s
    // block.
    frames(8, 0.05f);
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputBlockTest, OverlappingBlocksDoNotNest) {
    GraphicRaycaster& canvas = raycaster("Canvas");
    HalcyxHelper::PreventUIRaycastEventsDelay(0.5f);
    frames(3, 0.1f);
    // Starts at 0.3 s, while the first block still has 0.2 s to run.
    HalcyxHelper::PreventUIRaycastEventsDelay(0.5f);
    frames(3, 0.1f);  // 0.6 s: the first block is over, the second runs until 0.8 s
    EXPECT_TRUE(canvas.enabled()) << "the first block to end lifts everything";
}

TEST_F(InputBlockTest, OnlyRaycastersPresentAtTheStartAreTouchedAndAllComeBackOn) {
    GraphicRaycaster& wasOff = raycaster("WasOff");
    wasOff.setEnabled(false);
    engine::GameObject& hidden = object("Hidden");
    GraphicRaycaster& onHidden = hidden.addComponent<GraphicRaycaster>();
    hidden.setActive(false);
    // Switched off by hand so that the final check can tell: had it been collected, restoring
    // would have turned it on.
    onHidden.setEnabled(false);
    std::function<bool()> restore;
    HalcyxHelper::PreventUIRaycastEventsFunc(restore);
    GraphicRaycaster& late = raycaster("Late");
    // The call returns its restoring function through the reference argument.
    ASSERT_TRUE(restore);
    EXPECT_TRUE(late.enabled()) << "made during the block";
    EXPECT_TRUE(restore());
    EXPECT_TRUE(wasOff.enabled()) << "the earlier state is not remembered";
    EXPECT_FALSE(onHidden.enabled()) << "an inactive object's raycaster is not collected";
}

TEST_F(InputBlockTest, RestoreSkipsRaycastersDestroyedMeanwhile) {
    GraphicRaycaster& kept = raycaster("Kept");
    GraphicRaycaster& gone = raycaster("Gone");
    std::function<bool()> restore;
    HalcyxHelper::PreventUIRaycastEventsFunc(restore);
    // The frame after this lets the destruction finish, so the restoring function meets an entry
    // whose raycaster no longer exists. It must skip it, still return true and go on to the
    // others.
    engine.destroy(gone.gameObject());
    frames(1);
    EXPECT_TRUE(restore());
    EXPECT_TRUE(kept.enabled());
}

}  // namespace
