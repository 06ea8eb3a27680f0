/*
 * Exercises a list that builds row objects only for the part in view and reuses them while
 * scrolling. The list asks the Source for count, heights and row views; the Source dequeues a row,
 * stamps it with the index it was asked for and records the call. Comparing that stamp with the
 * row's own data index shows whether a reused row was set up again. The fixture wires content,
 * data source and a first reload, and the tests then scroll, drag, jump, reload and snap.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ListRow.h"
#include "engine/ui/ListViewDataSource.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct StageRow : ListRow {
    int opened = -1;  // the index the screen set it up for
    int refreshes = 0;
    void refreshRow() override { ++refreshes; }
};

// 100 rows of 100 px in a 500 px view; row 7 is twice as tall when `tallRow` is set.
struct Source : ListViewDataSource {
    int count = 100;
    int tallRow = -1;
    std::vector<int> opens;
    int rowCount(RecyclingListView&) override { return count; }
    float rowHeight(RecyclingListView&, int i) override { return i == tallRow ? 200.0f : 100.0f; }
    // The factory is there for when the view has no spare "stage" row to hand back. A reused row
    // still carries its former index, so opened is written on each call, not in the factory. The
    // cast holds because this kind is only ever made as a StageRow.
    ListRow& rowView(RecyclingListView& view, int i) override {
        auto& row = static_cast<StageRow&>(view.dequeueRow("stage", [](GameObject& content) -> ListRow& {
            GameObject& go = content.createChild("Row");
            go.addComponent<Image>();
            go.addComponent<Button>();
            return go.addComponent<StageRow>();
        }));
        row.opened = i;
        opens.push_back(i);
        return row;
    }
};

class UiListViewTest : public engine::testing::UiScene {
protected:
    Source source;
    RecyclingListView* list = nullptr;
    ScrollRect* scroll = nullptr;
    // The content and the data source are set before reloadData, which lays out the first rows
    // from them.
    void SetUp() override {
        UiScene::SetUp();
        GameObject& root = canvas("Canvas");
        GameObject& view = box(root, "Stages", 100, 200, 500, 500);
        view.addComponent<Image>();
        view.addComponent<RectMask>();
        scroll = &view.addComponent<ScrollRect>();
        scroll->setContent(&RectTransform::of(view.createChild("Content")));
        list = &view.addComponent<RecyclingListView>();
        list->setDataSource(&source);
        list->reloadData();
    }
    // Besides collecting the indices in view, it checks that each active row was set up for the
    // index it now stands for.
    std::set<int> shown() const {
        std::set<int> out;
        for (ListRow* r : list->activeRows()) {
            EXPECT_EQ(static_cast<StageRow*>(r)->opened, r->dataIndex());
            out.insert(r->dataIndex());
        }
        return out;
    }
};

TEST_F(UiListViewTest, OnlyRowsInViewExist) {
    // Five rows of 100 px fill the 500 px view exactly, so a sixth would be one too many.
    EXPECT_EQ(shown(), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->createdRowCount(), 5);
    EXPECT_FLOAT_EQ(list->contentHeight(), 10000.0f);
    ListRow* r2 = list->rowFor(2);
    ASSERT_NE(r2, nullptr);
    Rect rr = RectTransform::of(r2->gameObject()).referenceRect();
    EXPECT_FLOAT_EQ(rr.y, 200 + 500 - 300);  // third row from the top of the view
    EXPECT_FLOAT_EQ(rr.width, 500);
}

TEST_F(UiListViewTest, ScrollingReusesRowsWithTheirNewIndex) {
    list->setScrollPosition(250);
    // The view spans 250 to 750 of the content, so rows 2 and 7 are half in view and six rows are
    // needed.
    EXPECT_EQ(shown(), (std::set<int>{2, 3, 4, 5, 6, 7}));
    list->setScrollPosition(5000);
    EXPECT_EQ(shown(), (std::set<int>{50, 51, 52, 53, 54}));
    EXPECT_LE(list->createdRowCount(), 7);
    list->setScrollPosition(1e9f);  // kept inside the range
    // The content is 10000 px and the view 500, so 9500 is the furthest position.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 9500);
    EXPECT_EQ(shown(), (std::set<int>{95, 96, 97, 98, 99}));
}

TEST_F(UiListViewTest, DragScrollsAndCoastsAndButtonsOnRowsStillClick) {
    int clicks = 0;
    ListRow* first = list->rowFor(0);
    first->gameObject().getComponent<Button>()->onClick().addListener([&] { ++clicks; });
    // The view reaches from y = 200 to 700, which puts row 0 between 600 and 700.
    tap({300, 650});  // row 0
    EXPECT_EQ(clicks, 1);
    down({300, 300});
    for (int y = 320; y <= 700; y += 20) move({300, float(y)});  // drag the content up
    up({300, 700});
    // The press began on a row's button too, but it turned into a drag, so the release must not
    // add a click.
    EXPECT_EQ(clicks, 1);
    float afterDrag = list->scrollPosition();
    EXPECT_GE(afterDrag, 380.0f);  // the drag counts from where it passed the threshold
    frame(30);
    EXPECT_GT(list->scrollPosition(), afterDrag);  // inertia
    for (ListRow* r : list->activeRows()) EXPECT_EQ(static_cast<StageRow*>(r)->opened, r->dataIndex());
}

TEST_F(UiListViewTest, JumpKeepsInsideTheRangeAndVariableHeightsLayOut) {
    source.tallRow = 7;
    list->reloadData();
    EXPECT_FLOAT_EQ(list->contentHeight(), 10100.0f);
    list->jumpToDataIndex(8);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 900.0f);  // row 7 is 200 tall
    list->jumpToDataIndex(-2);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0.0f);
    list->jumpToDataIndex(99);
    // Row 99 starts at 10000, past the furthest position of 10100 - 500 = 9600, so the jump stops
    // there.
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->maxScrollPosition());
    list->setSpacing(10);
    list->reloadData();
    list->jumpToDataIndex(3, 0, 0, true);
    // With a spacing of 10, row 3 starts at 330; the last argument makes the jump stop one gap
    // earlier, at 320.
    EXPECT_FLOAT_EQ(list->scrollPosition(), 3 * 110.0f - 10.0f);
}

TEST_F(UiListViewTest, ReloadReopensRowsAndRefreshReachesThem) {
    list->setScrollPosition(300);
    source.opens.clear();
    list->reloadData();
    // At position 300 the rows would be 3 to 7. Getting 0 to 4 means a reload returns to the top
    // and asks for its rows anew.
    EXPECT_EQ(source.opens, (std::vector<int>{0, 1, 2, 3, 4}));
    list->refreshActiveRows();
    // Exactly one refresh also means that opening a row does not call refreshRow by itself.
    for (ListRow* r : list->activeRows()) EXPECT_EQ(static_cast<StageRow*>(r)->refreshes, 1);
    source.count = 3;
    list->reloadData();
    EXPECT_EQ(shown(), (std::set<int>{0, 1, 2}));
}

TEST_F(UiListViewTest, SnapsOnceSlowAndReports) {
    int snappedTo = -1;
    list->setSnapping(true);
    list->setSnapVelocityThreshold(200);
    list->setSnapTweenTime(0.1f);
    list->onSnapped().addListener([&](int i) {
        snappedTo = i;
        // The listener switches inertia on, so the final check shows that the list does not switch
        // it off again after the callback.
        scroll->setInertia(true);
    });
    list->setScrollPosition(330);
    // 150 is below the threshold of 200, so the list may snap, and from 330 the nearest row start
    // is row 3 at 300.
    scroll->setVelocity({0, 150});
    frame(10);
    EXPECT_EQ(snappedTo, 3);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 300.0f);
    EXPECT_TRUE(scroll->inertia());
}

TEST_F(UiListViewTest, RowsAreNamedAfterTheirDataIndexAndRenamedWhenReused) {
    list->setRowName("StageRow");
    list->reloadData();
    EXPECT_NE(engine.find("Canvas/Stages/Content/StageRow[0]"), nullptr);
    EXPECT_NE(engine.find("Canvas/Stages/Content/StageRow[4]"), nullptr);
    list->setScrollPosition(3000);  // rows 30.. in view: the same objects, new names
    frame();
    // The old name must be gone: a row that kept it would be found under an index it no longer
    // shows.
    EXPECT_EQ(engine.find("Canvas/Stages/Content/StageRow[0]"), nullptr);
    ListRow* row = list->rowFor(31);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->gameObject().name(), "StageRow[31]");
    EXPECT_EQ(RecyclingListView::indexedName("Stage", 12), "Stage[12]");
}

}  // namespace
