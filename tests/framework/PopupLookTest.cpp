/*
 * Checks what a player sees and can touch while pop-ups open and close: the shared backdrop's
 * place and fade, the short input block, and the animated way in. The fixture builds a backdrop
 * and two hidden pop-ups as siblings, so the order among siblings shows what lies under what.
 * Tests open a pop-up, step frames of a chosen length and compare the state with the real time
 * that has passed. Two of them set the time scale to 0, which proves that the look does not depend
 * on game time.
 */
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FrameworkFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "framework/halcyx/PopupBackdrop.h"
#include "framework/halcyx/UIPopupPanel.h"

using namespace Net::Orvane::Halcyx;
using engine::GameObject;

namespace {

// Two pop-ups under one root with the shared backdrop between them and the board canvas.
class PopupLookTest : public FrameworkFixture {
protected:
    GameObject* root = nullptr;
    PopupBackdrop* backdrop = nullptr;
    UIPopupPanel* shop = nullptr;
    UIPopupPanel* settings = nullptr;

    void SetUp() override {
        FrameworkFixture::SetUp();
        root = &object("PopupRoot");
        GameObject& b = object("Backdrop", root);
        // No CanvasGroup is added here, yet alpha() dereferences one, so it has to be there once
        // the backdrop is set up.
        b.addComponent<engine::Image>().setStyleId("backdrop");
        backdrop = &b.addComponent<PopupBackdrop>();
        shop = &popup("ShopPanel");
        settings = &popup("SettingsPanel");
        frames(1);
    }
    UIPopupPanel& popup(const char* name) {
        GameObject& go = object(name, root);
        // Hidden before the component is added, so the pop-up first becomes active in open().
        go.setActive(false);
        return go.addComponent<UIPopupPanel>();
    }
    static void open(UIPopup& p) {
        p.gameObject().setActive(true);
        p.Open();
    }
    float alpha() const { return backdrop->gameObject().getComponent<engine::CanvasGroup>()->alpha(); }
    int index(UIPopup& p) const { return p.gameObject().siblingIndex(); }
};

TEST_F(PopupLookTest, TheBackdropSitsUnderTheTopPopupAndFadesInRealTime) {
    EXPECT_EQ(alpha(), 0.0f);
    // At rest the backdrop must not catch taps meant for what lies beneath it.
    EXPECT_FALSE(backdrop->gameObject().getComponent<engine::Image>()->raycastTarget());
    engine.setTimeScale(0.0f);  // a pop-up over a paused game still dims it
    open(*shop);
    EXPECT_EQ(backdrop->gameObject().siblingIndex(), index(*shop) - 1);
    // Three frames make 0.09 s, part of the way through the fade; ten more bring it to 0.39 s, by
    // when it must be complete.
    frames(3, 0.03f);
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_LT(alpha(), 1.0f);
    frames(10, 0.03f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    open(*settings);
    EXPECT_EQ(backdrop->gameObject().siblingIndex(), index(*settings) - 1);
    EXPECT_LT(index(*shop), backdrop->gameObject().siblingIndex());
    settings->Close();
    EXPECT_EQ(backdrop->gameObject().siblingIndex(), index(*shop) - 1) << "back under the pop-up now on top";
    // Moving between pop-ups must not restart the fade, so alpha is still 1 after two frames.
    frames(2, 0.03f);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);

    shop->Close();
    frames(2, 0.03f);
    EXPECT_LT(alpha(), 1.0f);
    frames(10, 0.03f);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_TRUE(backdrop->gameObject().activeSelf()) << "the layer waits at alpha 0 for the next pop-up";
    engine.setTimeScale(1.0f);
}

TEST_F(PopupLookTest, OpeningStillBlocksInputForHalfASecondAndGivesEveryRaycasterBack) {
    GameObject& canvas = object("Canvas");
    auto& ray = canvas.addComponent<engine::GraphicRaycaster>();
    ray.setEnabled(false);  // switched off before: on again after the block
    open(*shop);
    EXPECT_FALSE(ray.enabled());
    // 24 frames of 0.02 s make 0.48 s, just inside the half second; two more make 0.52 s, just
    // past it.
    frames(24, 0.02f);
    EXPECT_FALSE(ray.enabled());
    frames(2, 0.02f);
    EXPECT_TRUE(ray.enabled());
}

// The pop-up look of the content: a fade and overshoot in, a fade and shrink out.
TEST_F(PopupLookTest, TheSharedPopupControllerScalesAndFades) {
    const char* assets = std::getenv("TRELIX_ASSETS");
    if (!assets) GTEST_SKIP() << "no assets folder given";
    std::ifstream in(std::string(assets) + "/Animators/Popup.json");
    ASSERT_TRUE(in) << "no Animators/Popup.json in the assets";
    std::stringstream text;
    text << in.rdbuf();
    auto controller = engine::AnimatorController::fromJson(nlohmann::json::parse(text.str()));
    GameObject& go = object("ExitPanel");
    go.setActive(false);
    auto& animator = go.addComponent<engine::Animator>(controller);
    // With the time scale at 0 below, an animator on game time would stay at its first pose.
    animator.setUpdateMode(engine::Animator::UpdateMode::Unscaled);
    auto& panel = go.addComponent<UIPopupPanel>();
    engine.setTimeScale(0.0f);
    open(panel);
    // One very short frame is enough to enter Open while the pose is still near its start.
    frames(1, 0.001f);
    EXPECT_TRUE(animator.currentStateInfo().isName("Open"));
    EXPECT_LT(animator.pose().alpha, 0.1f);
    EXPECT_LT(animator.pose().scale.x, 0.9f);
    // 0.3 s more takes the animator through Open and into Opened, at full size and alpha.
    frames(15, 0.02f);
    EXPECT_TRUE(animator.currentStateInfo().isName("Opened"));
    EXPECT_FLOAT_EQ(animator.pose().alpha, 1.0f);
    EXPECT_FLOAT_EQ(animator.pose().scale.x, 1.0f);
    engine.setTimeScale(1.0f);
    // Shown again after a close, it plays its way in again.
    panel.Close();
    // No frame runs after Close, so the object must be hidden by the call itself.
    EXPECT_FALSE(go.activeSelf());
    open(panel);
    frames(1, 0.001f);
    EXPECT_TRUE(animator.currentStateInfo().isName("Open"));
}

}  // namespace
