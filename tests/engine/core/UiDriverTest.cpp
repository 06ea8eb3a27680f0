/*
 * Drives buttons by object path through UiDriver and checks both the clicks that land and the
 * reasons given for those that don't. The fixture builds a canvas with a popup and a close button,
 * whose clicks are counted through a pointer to the fixture's counter. The refusal test builds a
 * fresh canvas for each case, spoils it in one way and compares status, detail and log. The last
 * test splits a click into press, drag and release.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiDriver.h"

using namespace engine;

namespace {

class UiDriverTest : public engine::testing::UiScene {
protected:
    int clicks = 0;
    GameObject* root = nullptr;
    Button* close = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        root = &canvas("Canvas");
        GameObject& popup = box(*root, "Popup", 100, 300, 520, 600);
        popup.addComponent<Image>();
        close = &button(popup, "CloseBtn", 400, 500, 100, 80, &clicks);
    }
};

TEST_F(UiDriverTest, ClicksByPathThroughTheInput) {
    UiDriver ui(engine);
    EXPECT_TRUE(ui.click("Canvas/Popup/CloseBtn").ok());
    // A leading slash is accepted and leads to the same button.
    EXPECT_TRUE(ui.click("/Canvas/Popup/CloseBtn").ok());
    EXPECT_EQ(clicks, 2);
}

// One way to make a click fail. setup is a plain function pointer, so its lambdas can't capture
// and must reach everything through the two arguments; detail only has to appear somewhere in the
// result's text.
struct RefusalCase {
    const char* name;
    const char* path;
    void (*setup)(GameObject& root, Button& close);
    ClickStatus expected;
    const char* detail;
};

TEST_F(UiDriverTest, RefusedClicksSayWhy) {
    const RefusalCase cases[] = {
        {"missing", "Canvas/Popup/Nope", [](GameObject&, Button&) {}, ClickStatus::NotFound, "no object"},
        {"inactive parent", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { r.find("Popup")->setActive(false); }, ClickStatus::Inactive,
         "\"Canvas/Popup\" is inactive"},
        {"switched off", "Canvas/Popup/CloseBtn", [](GameObject&, Button& b) { b.setInteractable(false); },
         ClickStatus::NotInteractable, "switched off"},
        {"group locked", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { r.find("Popup")->addComponent<CanvasGroup>().setInteractable(false); },
         ClickStatus::NotInteractable, "canvas group \"Canvas/Popup\""},
        {"input block", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { r.getComponent<GraphicRaycaster>()->setEnabled(false); },
         ClickStatus::BlockedByRaycaster, "disabled"},
        {"see-through group", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { r.find("Popup")->addComponent<CanvasGroup>().setBlocksRaycasts(false); },
         ClickStatus::BlockedByCanvasGroup, "lets touches through"},
        {"covered", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { RectTransform::of(r.createChild("Cover")).setSizeDelta({720, 1280});
                                      r.find("Cover")->addComponent<Image>(); },
         ClickStatus::Covered, "covered by \"Canvas/Cover\""},
        {"clipped", "Canvas/Popup/CloseBtn",
         [](GameObject& r, Button&) { r.find("Popup")->addComponent<RectMask>();
                                      // The button starts at (400, 500) inside the popup, so
                                      // shrinking the masked popup to 200 x 200 leaves the button
                                      // outside the mask.
                                      RectTransform::of(*r.find("Popup")).setSizeDelta({200, 200}); },
         ClickStatus::NotHittable, "clipped"},
    };
    // The fixture's canvas is hidden and renamed so that the path "Canvas/..." can only mean the
    // one built for the current case.
    root->setActive(false);
    root->setName("Unused");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        GameObject& r = canvas("Canvas");
        GameObject& popup = box(r, "Popup", 100, 300, 520, 600);
        popup.addComponent<Image>();
        Button& b = button(popup, "CloseBtn", 400, 500, 100, 80, &clicks);
        c.setup(r, b);
        LogCapture logs;
        UiDriver ui(engine);
        ClickResult res = ui.click(c.path);
        EXPECT_EQ(res.status, c.expected) << ClickResult::name(res.status) << ": " << res.detail;
        EXPECT_NE(res.detail.find(c.detail), std::string::npos) << res.detail;
        EXPECT_TRUE(logs.contains("click refused: " + std::string(c.path)));
        EXPECT_EQ(clicks, 0);
        // The canvas goes and a frame runs before the next case builds another under the same
        // name.
        engine.destroy(r);
        frame();
    }
}

TEST_F(UiDriverTest, PressDragReleaseRunFrames) {
    UiDriver ui(engine);
    long long before = engine.clock().frameCount;
    EXPECT_TRUE(ui.press("Canvas/Popup/CloseBtn").ok());
    EXPECT_TRUE(close->isPressed());
    // The button is 80 px high, so 300 px up leaves it wherever the press landed, and a release
    // outside is no click.
    ui.dragBy({0, 300});  // off the button
    ui.release();
    EXPECT_EQ(clicks, 0);
    // Press, drag and release take three frames together, so a test needs no frame calls of its
    // own between them.
    EXPECT_EQ(engine.clock().frameCount - before, 3);
}

}  // namespace
