/*
 * Checks which widget receives a touch when canvases and widgets overlap, nest, are switched off
 * or ask for different pointer events. The fixture builds a root canvas with two overlapping
 * buttons, and the tests add canvases and handlers around them. Touches go in through the scene
 * helpers, which feed the engine's input and step a frame, so the click counters, the Catcher log
 * and the current selection can be read on the very next line. Positions are reference pixels, so
 * a hit can be worked out from the numbers passed to button() and box().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandler.h"

using namespace engine;

namespace {

// Writes one word per callback, so a test can compare the whole event sequence. The mask given at
// construction is what pointerEvents() reports, and it decides which events this object is asked
// to take. The log is borrowed from the test body and must outlive the last touch sent.
struct Catcher : Behaviour, PointerHandler {
    std::vector<std::string>* log;
    unsigned events;
    explicit Catcher(std::vector<std::string>* l, unsigned ev = Down | Up | Click) : log(l), events(ev) {}
    unsigned pointerEvents() const override { return events; }
    void onPointerDown(const PointerEventData&) override { log->push_back("down"); }
    void onPointerUp(const PointerEventData&) override { log->push_back("up"); }
    void onClick(const PointerEventData&) override { log->push_back("click"); }
    void onBeginDrag(const PointerEventData&) override { log->push_back("begin"); }
    void onDrag(const PointerEventData& e) override { log->push_back("drag " + std::to_string(int(e.position.x))); }
    void onEndDrag(const PointerEventData&) override { log->push_back("end"); }
};

class UiRoutingTest : public engine::testing::UiScene {
protected:
    int lowClicks = 0, highClicks = 0;
    GameObject* root = nullptr;
    Button* low = nullptr;
    Button* high = nullptr;
    void SetUp() override {
        UiScene::SetUp();
        root = &canvas("Canvas");
        low = &button(*root, "Low", 100, 100, 200, 200, &lowClicks);
        high = &button(*root, "High", 150, 150, 200, 200, &highClicks);  // later sibling: on top
    }
};

TEST_F(UiRoutingTest, LaterSiblingIsOnTopWhereTheyOverlap) {
    // Low spans 100..300 and High 150..350 on both axes, so 200 lies in both and 120 in Low alone.
    tap({200, 200});  // both overlap here
    tap({120, 120});  // only Low
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(UiRoutingTest, CanvasSortOrderBeatsHierarchy) {
    GameObject& back = canvas("Back", -5);
    int backClicks = 0;
    button(back, "Btn", 150, 150, 200, 200, &backClicks);
    GameObject& front = canvas("Front", 5);
    int frontClicks = 0;
    button(front, "Btn", 150, 150, 200, 200, &frontClicks);
    // All three canvases have a button under (200, 200), so the sorting order alone decides: root
    // wins at 10, and once it drops to 0 Front wins at 5.
    root->getComponent<Canvas>()->setSortingOrder(10);
    tap({200, 200});
    EXPECT_EQ(highClicks, 1);  // order 10 above 5 above -5
    root->getComponent<Canvas>()->setSortingOrder(0);
    tap({200, 200});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(UiRoutingTest, NestedCanvasWithOverrideSortsOnItsOwn) {
    // Passing a parent makes the helper turn on override sorting, without which the order of 50
    // would not set this canvas apart from root.
    GameObject& over = canvas("Over", 50, root);
    int overClicks = 0;
    // Declared before High in the tree order would not matter: the nested canvas sorts at 50.
    over.setSiblingIndex(0);
    // Stretches the nested canvas over its whole parent, so that the button's coordinates below
    // mean the same as they do on root.
    RectTransform::of(over).setAnchors({0, 0}, {1, 1});
    RectTransform::of(over).setSizeDelta({0, 0});
    button(over, "Btn", 150, 150, 200, 200, &overClicks);
    tap({200, 200});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(highClicks, 0);
}

struct BlockCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture and must work on the two
    // arguments.
    void (*block)(GameObject& canvasObj, Button& high);
    bool lowGetsIt;  // false: the touch is swallowed or nothing takes it
};

TEST_F(UiRoutingTest, BlockedWidgetsLetTouchesThroughOrSwallowThem) {
    const BlockCase cases[] = {
        {"inactive object", [](GameObject&, Button& h) { h.gameObject().setActive(false); }, true},
        {"canvas group not blocking",
         [](GameObject&, Button& h) { h.gameObject().addComponent<CanvasGroup>().setBlocksRaycasts(false); }, true},
        {"canvas group not interactable",  // still covers Low, but does not click
         [](GameObject&, Button& h) { h.gameObject().addComponent<CanvasGroup>().setInteractable(false); }, false},
        {"button switched off", [](GameObject&, Button& h) { h.setInteractable(false); }, false},
        {"raycast target off",
         [](GameObject&, Button& h) { h.gameObject().getComponent<Image>()->setRaycastTarget(false); }, true},
        {"raycaster disabled", [](GameObject& c, Button&) { c.getComponent<GraphicRaycaster>()->setEnabled(false); },
         false},
        {"canvas disabled", [](GameObject& c, Button&) { c.getComponent<Canvas>()->setEnabled(false); }, false},
    };
    // The fixture's own buttons cover the same rectangles and would compete for the taps.
    root->setActive(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buttons keep pointers to these two counters, which end with the iteration.
        // Deactivating the canvas at the bottom of the loop keeps later taps away from them and
        // from covering the next case.
        int lo = 0, hi = 0;
        GameObject& cv = canvas(c.name);
        button(cv, "Low", 100, 100, 200, 200, &lo);
        Button& h = button(cv, "High", 150, 150, 200, 200, &hi);
        c.block(cv, h);
        tap({200, 200});
        EXPECT_EQ(hi, 0);
        EXPECT_EQ(lo, c.lowGetsIt ? 1 : 0);
        cv.setActive(false);
    }
}

TEST_F(UiRoutingTest, ClickNeedsTheReleaseOverThePressedWidget) {
    down({200, 200});
    move({120, 120});  // off High, onto Low
    up({120, 120});
    EXPECT_EQ(highClicks, 0);
    EXPECT_EQ(lowClicks, 0);
    down({200, 200});
    // (400, 400) is outside both buttons, as High ends at 350. Leaving the widget does not cancel
    // the press; what counts is where the release happens.
    move({400, 400});
    move({210, 210});  // back over it before letting go
    up({210, 210});
    EXPECT_EQ(highClicks, 1);
}

TEST_F(UiRoutingTest, HandlersBubbleUpAndDragTakesOverThePress) {
    std::vector<std::string> log;
    // The panel spans 400..700 and its button 400..500. The panel has no Image of its own, so
    // events reach its Catcher by bubbling up from the button.
    GameObject& panel = box(*root, "Panel", 400, 400, 300, 300);
    panel.addComponent<Catcher>(&log, PointerHandler::Drag);  // a scroll-view-like parent
    int clicks = 0;
    button(panel, "Btn", 0, 0, 100, 100, &clicks);
    tap({450, 450});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());
    down({450, 450});
    move({455, 452});  // under the drag threshold: still a press
    // 30 px from the press point, which passes the threshold. The begin and the first drag are
    // both reported in this one frame.
    move({480, 450});
    move({490, 450});
    // x = 490 is still over the button, so the missing second click comes from the drag having
    // taken over the press, not from a release elsewhere.
    up({490, 450});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag 480", "drag 490", "end"}));
    EXPECT_FALSE(engine.eventSystem().currentSelected() == nullptr);
}

TEST_F(UiRoutingTest, FullScreenCatcherTakesBoardTouchesBelowTheButtons) {
    std::vector<std::string> log;
    // Order -10 puts this canvas below root, which stays at 0, although it was created later.
    GameObject& board = canvas("Board", -10);
    GameObject& area = box(board, "TouchArea", 0, 0, 720, 1280);
    area.addComponent<Image>().setColor(Color::clear());  // invisible, still a touch target
    area.addComponent<Catcher>(&log, PointerHandler::Down | PointerHandler::Up);
    // Outside Low and High, so the touch falls through to the area. The mask leaves out Click,
    // hence just "down" and "up" in the log.
    tap({600, 900});
    tap({200, 200});  // a button above the catcher takes this one
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(highClicks, 1);
}

TEST_F(UiRoutingTest, SelectionFollowsPressesAndClearsOnEmptySpace) {
    high->gameObject().setTag("Menu");
    tap({200, 200});
    EXPECT_EQ(engine.eventSystem().currentSelected(), &high->gameObject());
    tap({700, 1200});  // nothing there
    EXPECT_EQ(engine.eventSystem().currentSelected(), nullptr);
    // A button that is not interactable still covers the spot but does not become the selection.
    high->setInteractable(false);
    tap({200, 200});
    EXPECT_EQ(engine.eventSystem().currentSelected(), nullptr);
}

TEST_F(UiRoutingTest, RawPointerStateIsReadableBesideTheRouting) {
    down({10, 20});
    // Bound once and read after every step below, so the test relies on this reference showing the
    // live state.
    const PointerState& p = engine.input().pointer();
    EXPECT_TRUE(p.downThisFrame);
    EXPECT_EQ(p.phase, PointerState::Phase::Began);
    EXPECT_EQ(p.touchCount(), 1);
    move({30, 20});
    EXPECT_EQ(p.phase, PointerState::Phase::Moved);
    EXPECT_EQ(p.delta, (Vector2{20, 0}));
    // A frame without new input turns Moved into Stationary while the finger stays down.
    frame();
    EXPECT_EQ(p.phase, PointerState::Phase::Stationary);
    up({30, 20});
    EXPECT_EQ(p.phase, PointerState::Phase::Ended);
    // The released touch is still counted in the frame that reports Ended, and is gone one frame
    // later.
    EXPECT_EQ(p.touchCount(), 1);
    frame();
    EXPECT_EQ(p.touchCount(), 0);
    EXPECT_EQ(p.phase, PointerState::Phase::None);
}

TEST_F(UiRoutingTest, RaycasterQueryFindsEveryOneOnActiveObjects) {
    GameObject& hidden = canvas("Hidden");
    hidden.setActive(false);
    GameObject& off = canvas("Off");
    off.getComponent<GraphicRaycaster>()->setEnabled(false);
    // Created after "Off" yet expected before it: the result follows the object tree, parent
    // before child, rather than creation or sorting order.
    GameObject& nested = canvas("Nested", 1, root);
    std::vector<GraphicRaycaster*> found;
    GraphicRaycaster::collectActive(engine, found);
    ASSERT_EQ(found.size(), 3u);  // the root canvas, its nested one and the disabled one
    EXPECT_EQ(found[0], root->getComponent<GraphicRaycaster>());
    EXPECT_EQ(found[1], nested.getComponent<GraphicRaycaster>());
    EXPECT_EQ(found[2], off.getComponent<GraphicRaycaster>());
}

}  // namespace
