/*
 * Arranges child boxes with the horizontal, vertical and grid layout groups and compares the
 * resulting rectangles with sums done by hand. Each test sets a group's options, then either calls
 * apply() for an immediate layout or runs a frame, which lays out by itself, and reads rectangles
 * back in reference pixels with y pointing up. The last test sets the same options from scene data
 * through the component registry.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

class LayoutGroupTest : public engine::testing::UiScene {
protected:
    GameObject* root = nullptr;
    // The base SetUp runs first, since the canvas is created on what it prepares.
    void SetUp() override {
        UiScene::SetUp();
        root = &canvas("Canvas");
    }
    // Rectangles of the children in reference pixels.
    Rect at(GameObject& parent, const char* child) { return RectTransform::of(*parent.find(child)).referenceRect(); }
};

TEST_F(LayoutGroupTest, HorizontalRowsFollowAlignmentPaddingAndSpacing) {
    GameObject& row = box(*root, "Row", 100, 500, 400, 100);
    auto& g = row.addComponent<HorizontalLayoutGroup>();
    box(row, "A", 0, 0, 50, 40);
    box(row, "B", 0, 0, 80, 60);
    // The inactive child and the one that ignores layout are both 500 wide, so counting either
    // would push A and B far from the expected places.
    box(row, "Hidden", 0, 0, 500, 500).setActive(false);
    box(row, "Skipped", 0, 0, 500, 500).addComponent<LayoutElement>().setIgnoreLayout(true);
    // The order is left, right, top, bottom: x runs from 100 + 10 to 500 - 20, and y from 500 + 15
    // to 600 - 5.
    g.setPadding({10, 20, 5, 15});
    g.setSpacing(10);
    struct Case {
        LayoutGroup::Alignment align;
        Rect a, b;
    };
    // Inner area: x 110..480, y 515..595 (y up), 140 wide content.
    const Case cases[] = {
        {LayoutGroup::Alignment::UpperLeft, {110, 555, 50, 40}, {170, 535, 80, 60}},
        {LayoutGroup::Alignment::MiddleCenter, {225, 535, 50, 40}, {285, 525, 80, 60}},
        {LayoutGroup::Alignment::LowerRight, {340, 515, 50, 40}, {400, 515, 80, 60}},
    };
    // The same children are laid out again in each round, so a result must not depend on where the
    // last one left them.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        g.setChildAlignment(c.align);
        g.apply();
        EXPECT_EQ(at(row, "A"), c.a);
        EXPECT_EQ(at(row, "B"), c.b);
    }
    // Still at the row's own corner, where box() put it.
    EXPECT_EQ(at(row, "Skipped"), (Rect{100, 500, 500, 500}));
}

TEST_F(LayoutGroupTest, VerticalStacksStretchesAndFitsItsContent) {
    GameObject& col = box(*root, "Column", 0, 200, 300, 1000);
    auto& g = col.addComponent<VerticalLayoutGroup>();
    box(col, "Title", 0, 0, 100, 50);
    box(col, "Body", 0, 0, 120, 200);
    g.setSpacing(20);
    g.setPadding({10, 10, 30, 30});
    // Both children take the inner width, 300 - 10 - 10 = 280, in place of their own 100 and 120.
    g.setStretchAcross(true);
    g.setFitToContent(true);
    g.apply();
    // 30 + 50 + 20 + 200 + 30 = 330 tall; the pivot (lower-left) stays where it was.
    const Rect own = RectTransform::of(col).referenceRect();
    EXPECT_FLOAT_EQ(own.height, 330);
    EXPECT_FLOAT_EQ(own.y, 200);
    // Stacking runs downwards from the top edge, so the first child ends up highest.
    EXPECT_EQ(at(col, "Title"), (Rect{10, own.y + 330 - 30 - 50, 280, 50}));
    EXPECT_EQ(at(col, "Body"), (Rect{10, own.y + 30, 280, 200}));
}

TEST_F(LayoutGroupTest, ChildrenSizedToTheirTextSitSideBySide) {
    // A coin icon and the gold amount next to it, the row as wide as both.
    GameObject& row = box(*root, "GoldBtn", 0, 0, 10, 60);
    auto& g = row.addComponent<HorizontalLayoutGroup>();
    g.setSizeChildrenToContent(true);
    g.setFitToContent(true);
    g.setSpacing(8);
    g.setChildAlignment(LayoutGroup::Alignment::MiddleLeft);
    GameObject& icon = box(row, "GoldIconImage", 0, 0, 10, 10);
    LayoutElement& e = icon.addComponent<LayoutElement>();
    e.setPreferredWidth(48);
    e.setPreferredHeight(48);
    GameObject& label = box(row, "GoldQuantityText", 0, 0, 10, 10);
    Text& t = label.addComponent<Text>();
    t.setText("12,345");
    t.setFontSize(40);
    g.apply();
    // Measured from the same Text, so the expected width does not depend on the font in use.
    const TextSize text = TextMeasure::preferredSize(t);
    EXPECT_EQ(at(row, "GoldIconImage").width, 48);
    EXPECT_EQ(at(row, "GoldQuantityText").width, text.width);
    EXPECT_FLOAT_EQ(RectTransform::of(row).size().x, 48 + 8 + text.width);
    // A longer amount widens the row at the next layout pass.
    t.setText("1,234,567");
    // No apply() here: the frame's own layout pass has to notice the new text. The variable text
    // still holds the old width.
    frame();
    EXPECT_GT(RectTransform::of(row).size().x, 48 + 8 + text.width);
}

TEST_F(LayoutGroupTest, GridFillsRowsOfFiveFromTheTopLeft) {
    GameObject& grid = box(*root, "StageRow", 0, 0, 720, 100);
    auto& g = grid.addComponent<GridLayoutGroup>();
    g.setCellSize({120, 120});
    g.setSpacing({15, 10});
    g.setPadding({30, 30, 0, 0});
    g.setFitToContent(true);
    for (int i = 0; i < 7; ++i) box(grid, ("Stage[" + std::to_string(i) + "]").c_str(), 0, 0, 1, 1);
    // Five cells and four gaps take 5 * 120 + 4 * 15 = 660, exactly the 720 minus padding, so an
    // exact fit must still count. Six would need 795.
    EXPECT_EQ(g.columnsFor(660), 5);
    g.apply();
    const Rect own = RectTransform::of(grid).referenceRect();
    // Seven cells in rows of five make two rows: 120 + 10 + 120 = 250.
    EXPECT_FLOAT_EQ(own.height, 250);
    const float top = own.y + own.height;
    EXPECT_EQ(at(grid, "Stage[0]"), (Rect{30, top - 120, 120, 120}));
    EXPECT_EQ(at(grid, "Stage[4]"), (Rect{30 + 4 * 135, top - 120, 120, 120}));
    EXPECT_EQ(at(grid, "Stage[5]"), (Rect{30, top - 250, 120, 120}));
    // A set column count replaces the one worked out from the width. Seven cells now need three
    // rows, 3 * 120 + 2 * 10 = 380.
    g.setColumns(3);
    g.apply();
    EXPECT_FLOAT_EQ(RectTransform::of(grid).size().y, 380);
    // The lower edge stays at 0, so 380 is also the top; one row and its gap, 130, come off before
    // the cell itself.
    EXPECT_EQ(at(grid, "Stage[3]"), (Rect{30, 380 - 130 - 120, 120, 120}));
}

TEST_F(LayoutGroupTest, SceneDataSetsTheGroups) {
    ComponentRegistry registry;
    registerUiComponents(registry);
    GameObject& row = box(*root, "Row", 0, 0, 400, 100);
    registry.create("HorizontalLayoutGroup", row,
                    nlohmann::json{{"padding", {1, 2, 3, 4}}, {"spacing", 6}, {"childAlignment", "middleCenter"},
                                   {"sizeChildrenToContent", true}, {"fitToContent", true}});
    auto* g = row.getComponent<HorizontalLayoutGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->padding(), (LayoutGroup::Padding{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(g->spacing(), 6);
    EXPECT_EQ(g->childAlignment(), LayoutGroup::Alignment::MiddleCenter);
    EXPECT_TRUE(g->sizeChildrenToContent());
    EXPECT_TRUE(g->fitToContent());
    GameObject& grid = box(*root, "Grid", 0, 0, 400, 100);
    registry.create("GridLayoutGroup", grid, nlohmann::json{{"cellSize", {50, 60}}, {"columns", 5}});
    EXPECT_EQ(grid.getComponent<GridLayoutGroup>()->cellSize(), (Vector2{50, 60}));
    EXPECT_EQ(grid.getComponent<GridLayoutGroup>()->columns(), 5);
}

}  // namespace
