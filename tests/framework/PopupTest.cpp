/*
 * Checks the life of pop-ups and panels: the stack of open pop-ups, the opened and closed events,
 * the animator triggers and the row refresh of a list. Pop-ups share one static stack, so the
 * tests open several and read the names from top to bottom after each change. Small subclasses
 * count the set-up or refuse to close, which shows what the base class does around an override.
 * Several tests capture the log, because its messages are the visible sign of which search path
 * Close took.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrameworkFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/halcyx/UICellViewPanel.h"
#include "framework/halcyx/UIPanel.h"
#include "framework/halcyx/UIPopupPanel.h"

using namespace Net::Orvane::Halcyx;
using engine::Animator;
using engine::GameObject;

namespace {

// Two looping states joined by the Open and Close triggers. The tests that use it run no frame
// after opening, so a trigger is still set when it is checked.
const nlohmann::json kOpenClose = nlohmann::json::parse(R"({
  "default": "Closed",
  "states": [{"name": "Closed", "length": 1, "loop": true}, {"name": "Opened", "length": 1, "loop": true}],
  "transitions": [{"trigger": "Open", "to": "Opened"}, {"trigger": "Close", "to": "Closed"}]
})");

class CountingPopup : public UIPopupPanel {
public:
    void OnCreate() override {
        // Counts first and then hands on to the base, so the normal set-up still takes place.
        ++created;
        UIPopupPanel::OnCreate();
    }
    int created = 0;
};

class RefusingPopup : public UIPopupPanel {
public:
    // Does not reach the base Close, so the stack entry and the active object stay as they were.
    bool Close() override { return false; }
};

class PopupTest : public FrameworkFixture {
protected:
    CountingPopup& popup(const char* name) {
        GameObject& go = object(name);
        // Hidden first, so that the set-up waits for the first showing.
        go.setActive(false);
        auto& p = go.addComponent<CountingPopup>();
        return p;
    }
    static void open(UIPopup& p) {
        // The object is made active before Open, the order in which a hidden pop-up is shown
        // throughout these tests.
        p.gameObject().setActive(true);
        p.Open();
    }
    // Names of the open pop-ups, top first. Each entry is dereferenced, so no destroyed pop-up may
    // be in the stack at this point.
    static std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (UIPopup* p : UIPopup::LastPopupStack.TopToBottom()) names.push_back(p->gameObject().name());
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(PopupTest, StackKeepsOpeningOrderAndReopeningMovesToTheTop) {
    CountingPopup& a = popup("A");
    CountingPopup& b = popup("B");
    CountingPopup& c = popup("C");
    open(a);
    open(b);
    open(c);
    EXPECT_EQ(stack(), (Names{"C", "B", "A"}));
    // Opened again without a close in between: the old entry moves instead of being doubled, so
    // the count stays at 3.
    open(a);
    EXPECT_EQ(stack(), (Names{"A", "C", "B"})) << "A moves up, C and B keep their order";
    EXPECT_EQ(UIPopup::LastPopupStack.Count(), 3);
    EXPECT_TRUE(a.Close());
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(stack(), (Names{"C", "B"}));
    open(a);
    // A has been opened three times by now, once of them after a close.
    EXPECT_EQ(a.created, 1) << "the set-up runs once, at the first showing";
}

TEST_F(PopupTest, ClosingOneBelowTheTopLeavesTheOthersInOrder) {
    CountingPopup& a = popup("A");
    CountingPopup& b = popup("B");
    CountingPopup& c = popup("C");
    open(a);
    open(b);
    open(c);
    // Starts after the openings, so errors found here come from the Close below.
    engine::LogCapture log;
    b.Close();
    EXPECT_EQ(stack(), (Names{"C", "A"}));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PopupTest, ClosingTwiceLogsOnlyWhileOthersAreOpenAndAlwaysRaisesClosed) {
    CountingPopup& a = popup("A");
    CountingPopup& b = popup("B");
    std::vector<UIPopup*> closed;
    UIPopup::OnPopupClosed.add([&](UIPopup* p) { closed.push_back(p); });
    open(a);
    open(b);
    engine::LogCapture log;
    // The first close finds B in the stack and logs nothing. The second finds only A there, so the
    // search fails and leaves its message.
    b.Close();
    EXPECT_EQ(log.count("if(null != foundPopup)"), 0);
    b.Close();
    EXPECT_EQ(log.count("if(null != foundPopup)"), 1) << "A is still open";
    EXPECT_EQ(stack(), (Names{"A"}));
    a.Close();
    // Cleared so that the check below covers just the second close of A.
    log.clear();
    a.Close();
    EXPECT_TRUE(log.entries().empty()) << "nothing to search in an empty stack";
    // Four closes, four events, whether or not the pop-up was still in the stack.
    EXPECT_EQ(closed, (std::vector<UIPopup*>{&b, &b, &a, &a}));
}

TEST_F(PopupTest, DestroyedTopIsDroppedWithAnError) {
    CountingPopup& a = popup("A");
    CountingPopup& b = popup("B");
    CountingPopup& c = popup("C");
    open(a);
    open(b);
    open(c);
    engine.destroy(c.gameObject());
    engine.destroy(b.gameObject());
    // After this frame the two entries above A count as null. A.Close() drops them one by one,
    // with one message for each, and then finds A, so the failed-search message does not appear.
    frames(1);
    engine::LogCapture log;
    a.Close();
    EXPECT_EQ(log.count("while (null == lastPopup)"), 2);
    EXPECT_EQ(log.count("if(null != foundPopup)"), 0);
    EXPECT_TRUE(UIPopup::LastPopupStack.Empty());
}

TEST_F(PopupTest, OpenedEventReachesListenersInOrderAndARefusedCloseStaysOpen) {
    GameObject& go = object("Stubborn");
    auto& stubborn = go.addComponent<RefusingPopup>();
    std::vector<std::string> calls;
    UIPopup::OnPopupOpened.add([&](UIPopup* p) { calls.push_back("first " + p->gameObject().name()); });
    UIPopup::OnPopupOpened.add([&](UIPopup* p) { calls.push_back("second " + p->gameObject().name()); });
    stubborn.Open();
    EXPECT_EQ(calls, (std::vector<std::string>{"first Stubborn", "second Stubborn"}));
    EXPECT_FALSE(stubborn.Close());
    EXPECT_TRUE(go.activeSelf());
    // Nothing took the pop-up off the stack, since the override returned false without calling the
    // base.
    EXPECT_EQ(UIPopup::LastPopupStack.Peek(), &stubborn);
}

TEST_F(PopupTest, OpenRecordsGameTimeAndFiresTheAnimatorOnAChild) {
    frames(5, 0.1f);
    GameObject& go = object("Shop");
    go.setActive(false);
    // The animator sits on a child, so the pop-up has to look below its own object to find it.
    GameObject& body = object("Body", &go);
    Animator& anim = body.addComponent<Animator>(engine::AnimatorController::fromJson(kOpenClose));
    auto& p = go.addComponent<CountingPopup>();
    open(p);
    EXPECT_EQ(p.RootAnimator.get(), &anim);
    EXPECT_TRUE(anim.isTriggerSet(Animator::StringToHash("Open")));
    // Five frames of 0.1 s passed before opening. The tolerance allows for the rounding of the
    // summed steps.
    EXPECT_NEAR(p.OpenedTime, 0.5f, 1e-5f);
}

TEST_F(PopupTest, PanelsWithoutAnimatorOpenAndCloseQuietly) {
    frames(3, 0.1f);
    engine::LogCapture log;
    GameObject& go = object("Toast");
    auto& panel = go.addComponent<UIPanel>();
    // Adding the panel to an active object does not open it by itself, so no time is recorded
    // until Open() is called.
    EXPECT_FLOAT_EQ(panel.OpenedTime, 0.0f) << "IsAwakeOpen is off";
    panel.Open();
    EXPECT_NEAR(panel.OpenedTime, 0.3f, 1e-5f);
    EXPECT_TRUE(panel.Close());
    EXPECT_TRUE(go.activeSelf()) << "a panel's close does not hide it";
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PopupTest, AwakeOpenPanelOpensAtCreation) {
    frames(2, 0.1f);
    GameObject& go = object("Main");
    // Kept hidden so that IsAwakeOpen can be set before the panel wakes; setActive(true) below
    // then opens it without a call to Open().
    go.setActive(false);
    Animator& anim = go.addComponent<Animator>(engine::AnimatorController::fromJson(kOpenClose));
    auto& panel = go.addComponent<UIPanel>();
    panel.IsAwakeOpen = true;
    go.setActive(true);
    EXPECT_EQ(panel.RootAnimator.get(), &anim);
    EXPECT_TRUE(anim.isTriggerSet(Animator::StringToHash("Open")));
    EXPECT_NEAR(panel.OpenedTime, 0.2f, 1e-5f);
    panel.Close();
    EXPECT_TRUE(anim.isTriggerSet(Animator::StringToHash("Close")));
}

// Rows of a three-row list; each row reports refreshes with its data index.
struct RowSource : engine::ListViewDataSource {
    std::vector<int> refreshed;
    int rowCount(engine::RecyclingListView&) override { return 3; }
    // Three rows of 100 fit in the 500 high view of the test, so all of them are active together.
    float rowHeight(engine::RecyclingListView&, int) override { return 100.0f; }
    engine::ListRow& rowView(engine::RecyclingListView& view, int) override {
        // The cast holds because the factory passed here makes nothing but UICellViewPanel rows.
        auto& row = static_cast<UICellViewPanel&>(view.dequeueRow("row", [](GameObject& content) -> engine::ListRow& {
            return content.createChild("Row").addComponent<UICellViewPanel>();
        }));
        // Set again on each call, so a reused row reports to this source too. The handler holds
        // this, so the source must outlive the refreshes.
        row.OnRefreshCellViewHandler = [this](int index) { refreshed.push_back(index); };
        return row;
    }
};

TEST_F(PopupTest, CellViewRefreshHandsTheDataIndexToItsHandler) {
    GameObject& canvas = object("Canvas");
    canvas.addComponent<engine::Canvas>();
    GameObject& view = object("List", &canvas);
    engine::RectTransform::of(view).setSizeDelta({500, 500});
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.setContent(&engine::RectTransform::of(view.createChild("Content")));
    auto& list = view.addComponent<engine::RecyclingListView>();
    RowSource source;
    list.setDataSource(&source);
    list.reloadData();
    list.refreshActiveRows();
    // The order in which rows refresh is not part of the check. Comparing the whole list still
    // requires exactly one report per row.
    std::sort(source.refreshed.begin(), source.refreshed.end());
    EXPECT_EQ(source.refreshed, (std::vector<int>{0, 1, 2}));

    auto& loose = object("Loose").addComponent<UICellViewPanel>();
    loose.RefreshCellView();  // no handler: nothing to call
}

}  // namespace
