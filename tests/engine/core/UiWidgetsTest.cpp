/*
 * Checks how toggles, sliders and scrollbars turn touches into values, and which changes they
 * report to listeners. Each test builds its widget by hand from boxes and images on the root
 * canvas, wires up the handle, graphic or group, then sends touches and compares the value with
 * the one worked out from the geometry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

class UiWidgetsTest : public engine::testing::UiScene {
protected:
    GameObject* root = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        root = &canvas("Canvas");
    }
    Toggle& toggle(GameObject& parent, const std::string& name, float x, std::vector<bool>* heard) {
        GameObject& go = box(parent, name, x, 100, 80, 80);
        go.addComponent<Image>();
        Toggle& t = go.addComponent<Toggle>();
        if (heard) t.onValueChanged().addListener([heard](bool on) { heard->push_back(on); });
        return t;
    }
};

TEST_F(UiWidgetsTest, ToggleTellsListenersOnlyOfChanges) {
    std::vector<bool> heard;
    Toggle& t = toggle(*root, "Sfx", 100, &heard);
    Image& check = image(t.gameObject(), "Check", 10, 10, 60, 60);
    // Attaching the graphic at once brings it in line with the toggle, which starts off, so the
    // check is hidden.
    t.setGraphic(&check);
    EXPECT_FALSE(check.enabled());
    t.setIsOn(false);  // same state: silent
    // Changes the state and the graphic but skips the listeners, so the setIsOn(true) that follows
    // finds nothing to change.
    t.setIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled());
    t.setIsOn(true);
    EXPECT_TRUE(heard.empty());
    // (140, 140) lies on the toggle and on its Check child, so a press there has to work whether
    // or not the check is showing. The toggle is on by now, so the two taps report false, then
    // true.
    tap({140, 140});
    tap({140, 140});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    t.setInteractable(false);
    tap({140, 140});
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiWidgetsTest, ToggleGroupKeepsOneOn) {
    GameObject& tabs = box(*root, "Tabs", 0, 0, 720, 300);
    ToggleGroup& group = tabs.addComponent<ToggleGroup>();
    std::vector<bool> goldHeard, ballHeard;
    Toggle& gold = toggle(tabs, "Gold", 100, &goldHeard);
    Toggle& ball = toggle(tabs, "Ball", 300, &ballHeard);
    gold.setGroup(&group);
    ball.setGroup(&group);
    gold.setIsOn(true);
    // Turning ball on makes the group turn gold off, and gold's listener hears of it as well.
    tap({340, 140});  // the ball tab
    EXPECT_TRUE(ball.isOn());
    EXPECT_FALSE(gold.isOn());
    EXPECT_EQ(goldHeard, (std::vector<bool>{true, false}));
    tap({340, 140});  // clicking the tab that is on keeps it on
    EXPECT_TRUE(ball.isOn());
    EXPECT_EQ(ballHeard, (std::vector<bool>{true}));
}

TEST_F(UiWidgetsTest, SliderDragMapsThePointerToTheValue) {
    GameObject& go = box(*root, "Aim", 100, 500, 520, 40);  // track x 100..620
    go.addComponent<Image>();
    Slider& s = go.addComponent<Slider>();
    GameObject& area = box(go, "Handle Slide Area", 10, 0, 500, 40);  // x 110..610
    RectTransform& handle = RectTransform::of(area.createChild("Handle"));
    handle.setSizeDelta({20, 0});
    handle.gameObject().addComponent<Image>();
    s.setHandleRect(&handle);
    s.setRange(-85, 85);
    std::vector<float> heard;
    s.onValueChanged().addListener([&](float v) { heard.push_back(v); });
    // 0 is halfway through -85..85, so the handle's centre sits halfway along the slide area: 110
    // + 250 = 360. Set silently, so that heard starts empty.
    s.setValueWithoutNotify(0);
    EXPECT_NEAR(handle.referenceRect().center().x, 360, 0.01);

    // 125 of 500 px is 0.25, and -85 + 0.25 * 170 = -42.5.
    down({110 + 125, 520});  // a quarter along the slide area: jumps there
    EXPECT_NEAR(s.value(), -42.5f, 1e-3);
    move({610, 520});
    EXPECT_NEAR(s.value(), 85.0f, 1e-3);
    move({900, 520});  // beyond the end stays at the end, without a second report
    up({900, 520});
    EXPECT_EQ(heard.size(), 2u);

    s.setValueWithoutNotify(0);
    // The handle covers 350..370. A press on it keeps the 5 px offset, so moving to 415 puts the
    // centre at 410: 300 of 500 px is 0.6, which gives 17. Without the offset it would be 18.7.
    down({365, 520});  // on the handle, 5 px right of its centre: no jump
    EXPECT_FLOAT_EQ(s.value(), 0.0f);
    move({365 + 50, 520});
    EXPECT_NEAR(s.value(), 17.0f, 1e-3);  // 50 px of 500 is 0.1 of the range
    up({415, 520});
}

TEST_F(UiWidgetsTest, ScrollbarTrackPressCentresTheHandle) {
    GameObject& go = box(*root, "Bar", 100, 100, 400, 30);
    go.addComponent<Image>();
    Scrollbar& bar = go.addComponent<Scrollbar>();
    GameObject& area = box(go, "Sliding Area", 0, 0, 400, 30);
    RectTransform& handle = RectTransform::of(area.createChild("Handle"));
    handle.setSizeDelta({0, 0});
    bar.setHandleRect(&handle);
    bar.setSize(0.25f);  // handle 100 px, travel 300 px
    down({100 + 250, 115});  // handle 200..300 of the 400 px track: 200 of 300 travelled
    EXPECT_NEAR(bar.value(), 2.0f / 3.0f, 1e-4);
    EXPECT_NEAR(handle.referenceRect().center().x, 350, 0.01);
    // Centring the handle on 500 would need 350 px of travel; there are 300, so the value stops at
    // 1.
    move({100 + 400, 115});
    EXPECT_NEAR(bar.value(), 1.0f, 1e-4);
    up({500, 115});
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    bar.setNumberOfSteps(3);
    bar.setValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

struct DownCatcher : Behaviour, PointerHandler {
    int downs = 0;
    // Asks for Down alone, which leaves the drag of the same touch to a parent that wants it.
    unsigned pointerEvents() const override { return Down; }
    void onPointerDown(const PointerEventData&) override { ++downs; }
};

TEST_F(UiWidgetsTest, CatcherOverTheBarTakesThePressAndTheBarTheDrag) {
    GameObject& go = box(*root, "BallControllerScrollbar", 100, 100, 520, 60);
    Scrollbar& bar = go.addComponent<Scrollbar>();
    GameObject& area = box(go, "Sliding Area", 0, 0, 520, 60);
    RectTransform& handle = RectTransform::of(area.createChild("Handle"));
    handle.setSizeDelta({0, 0});
    bar.setHandleRect(&handle);
    bar.setSize(0.2f);  // 104 px handle, 416 px travel
    bar.setValueWithoutNotify(0.5f);
    // Neither the bar nor its handle has an Image here, so this child is what the touch hits, and
    // the bar gets the drag through it. At 0.5 the handle spans 308..412 with its centre at 360.
    GameObject& catcherObj = image(go, "Catcher", 0, 0, 520, 60).gameObject();
    DownCatcher& catcher = catcherObj.addComponent<DownCatcher>();
    down({380, 130});  // on the handle, 20 px right of its centre
    EXPECT_EQ(catcher.downs, 1);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    // 104 of 416 px of travel adds 0.25 to the value.
    move({380 + 104, 130});
    EXPECT_NEAR(bar.value(), 0.75f, 1e-4);  // the grip held: no jump to the finger
    up({484, 130});
}

}  // namespace
