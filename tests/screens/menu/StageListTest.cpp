/*
 * Checks the menu's stage list against a player record built by hand: which cells are played, next
 * or locked, where the list opens, and how rows are filled and reused. Tests that need progress
 * write the record first and open the menu afterwards, because the opening position and the cell
 * states come from it. Cells are then looked up by object name in the rows active at that moment,
 * so a stage outside the view must be scrolled to before it can be found. A row holds five stages,
 * numbered from 0 in the code and from 1 on screen.
 */
#include <gtest/gtest.h>

#include "data/manager/DataManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListRow.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/RecyclingListView.h"
#include "screens/menu/UIStageSelectItemPanel.h"
#include "screens/menu/MenuFixture.h"

namespace Trelix6 {
namespace {

using CellState = UIStageSelectItemPanel::CellState;

class StageListTest : public MenuFixture {
protected:
    // Replaces the stage records with entries for stages 0 to count - 1 and sets the last played
    // stage. ClearRank cycles through 1, 2, 3, so stage 4 gets 1 + 4 % 3 = 2. Call it before
    // OpenMenu.
    void GiveRecords(int count, int lastPlayed) {
        auto& record = *User().ThePackedUserData();
        record.ThePackedUserStageInfo.emplace();
        for (int i = 0; i < count; ++i) {
            auto info = std::make_shared<PackedUserStageInfo>();
            info->StageIndex = i;
            info->StageID = "stage" + std::to_string(i);
            info->ClearRank = 1 + i % 3;
            record.ThePackedUserStageInfo->push_back(info);
        }
        // Comes after the loop so that the dictionary is refreshed from the finished list.
        User().UpdateUserStageInfoDict();
        record.ThePackedUserPersonalData->LastPlayedStageIndex = lastPlayed;
    }
    // Compares the full object name within the active rows, so null means that no active row holds
    // the stage, not that the stage does not exist.
    UIStageSelectItemPanel* Cell(int stage) {
        for (engine::GameObject* row : Rows())
            for (const auto& c : row->find("Cells")->children())
                if (c->name() == "Stage[" + std::to_string(stage) + "]") return c->getComponent<UIStageSelectItemPanel>();
        return nullptr;
    }
    std::vector<engine::GameObject*> Rows() {
        std::vector<engine::GameObject*> rows;
        for (engine::ListRow* r : List().activeRows()) rows.push_back(&r->gameObject());
        return rows;
    }
    engine::RecyclingListView& List() { return *menu_->TheStageListScroller.get(); }
    void OpenMenu() {
        menu_->Open();
        Frames(2);
    }
};

TEST_F(StageListTest, TwelveRecordsShowStarsHighlightTheThirteenthAndLockTheRest) {
    GiveRecords(12, 11);
    OpenMenu();
    EXPECT_FLOAT_EQ(List().scrollPosition(), 0.0f) << "11 / 5 - 2 = 0: the list stays at the top";
    for (int s = 0; s < 12; ++s) {
        UIStageSelectItemPanel* cell = Cell(s);
        ASSERT_NE(cell, nullptr) << s;
        EXPECT_EQ(cell->State(), CellState::Played) << s;
        // Repeats the ranks GiveRecords wrote: stage 7 has 1 + 7 % 3 = 2 stars.
        EXPECT_EQ(cell->LitStars(), 1 + s % 3) << s;
        EXPECT_TRUE(cell->SelectBtn.get()->interactable());
    }
    // Twelve records cover stages 0 to 11, so index 12 is the first without one. Its label counts
    // from 1.
    UIStageSelectItemPanel* next = Cell(12);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->State(), CellState::Next);
    EXPECT_EQ(TextAt(next->gameObject().path() + "/StageText"), "13");
    EXPECT_EQ(next->LitStars(), 0);
    EXPECT_EQ(next->BGImage.get()->styleId(), menu_->StageSelectProgressSprite);
    EXPECT_EQ(Cell(3)->BGImage.get()->styleId(), menu_->StageSelectClearSprite);
    // 13 follows the next stage directly, 14 ends the same row of five (10 to 14) and 19 ends the
    // row below.
    for (int s : {13, 14, 19}) {
        UIStageSelectItemPanel* cell = Cell(s);
        ASSERT_NE(cell, nullptr) << s;
        EXPECT_EQ(cell->State(), CellState::Locked) << s;
        EXPECT_FALSE(cell->SelectBtn.get()->interactable());
        EXPECT_TRUE(cell->LockIconImage.get()->gameObject().activeInHierarchy());
        EXPECT_FALSE(cell->StageText.get()->gameObject().activeInHierarchy());
    }
}

// StateOf takes the stage index, then the record count: an index below the count is Played, one
// equal to it is Next, one above it is Locked. An empty record therefore still opens stage 0.
TEST_F(StageListTest, StateRuleAgainstTheRecordCount) {
    EXPECT_EQ(UIStageSelectItemPanel::StateOf(0, 0), CellState::Next);
    EXPECT_EQ(UIStageSelectItemPanel::StateOf(1, 0), CellState::Locked);
    EXPECT_EQ(UIStageSelectItemPanel::StateOf(11, 12), CellState::Played);
    EXPECT_EQ(UIStageSelectItemPanel::StateOf(12, 12), CellState::Next);
    EXPECT_EQ(UIStageSelectItemPanel::StateOf(13, 12), CellState::Locked);
}

// 37 / 5 = 7 in whole numbers, and two rows stay visible above it, so the list starts at 7 - 2 =
// 5.
TEST_F(StageListTest, LastPlayedRowShowsThirdFromTheTop) {
    GiveRecords(40, 37);
    OpenMenu();
    // Row 7 holds stage 37; the list starts at row 5.
    EXPECT_FLOAT_EQ(List().scrollPosition(), List().rowTop(5));
    EXPECT_NE(List().rowFor(7), nullptr);
}

// Three records make stage 2 a replay. The last played stage starts at 0, so the 2 found
// afterwards can come from the tap alone.
TEST_F(StageListTest, TappingAnOpenStageStartsItAndRemembersIt) {
    GiveRecords(3, 0);
    OpenMenu();
    UIStageSelectItemPanel* cell = Cell(2);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->SelectBtn.get()->press());
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], 2);
    EXPECT_EQ(User().ThePackedUserData()->ThePackedUserPersonalData->LastPlayedStageIndex, 2);
    EXPECT_TRUE(User().IsDirtyUserData());
    // With three records stage 3 is next, which makes 4 the first locked one.
    EXPECT_FALSE(Cell(4)->SelectBtn.get()->press()) << "a locked stage does not start";
}

TEST_F(StageListTest, ShortLastRowShowsItsStagesAndHidesTheMissingCells) {
    // Two stages past the last full row.
    auto& stages = *DataManager::Instance().RawStageDataCollection()->DataArray;
    const int full = static_cast<int>(stages.size());
    // The expected counts rest on this: with full rows before it, two added stages form a last row
    // of exactly two.
    ASSERT_EQ(full % 5, 0);
    stages.push_back(stages.back());
    stages.push_back(stages.back());
    menu_->OnCreate();  // counts the rows again, as a new scene would
    // Without records the two added stages are locked, yet their cells must show: visibility
    // follows the stage table, not progress.
    GiveRecords(0, full + 1);
    OpenMenu();
    EXPECT_EQ(List().rowCount(), full / 5 + 1);
    List().jumpToDataIndex(List().rowCount() - 1);
    Frames(1);
    ASSERT_NE(Cell(full), nullptr);
    ASSERT_NE(Cell(full + 1), nullptr);
    EXPECT_TRUE(Cell(full + 1)->gameObject().activeInHierarchy());
    engine::ListRow* last = List().rowFor(List().rowCount() - 1);
    ASSERT_NE(last, nullptr);
    int shown = 0;
    for (const auto& c : last->gameObject().find("Cells")->children()) shown += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    // Scrolled back, the reused row shows all five again.
    List().jumpToDataIndex(0);
    Frames(1);
    int all = 0;
    for (engine::GameObject* row : Rows())
        for (const auto& c : row->find("Cells")->children()) all += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(all, 5 * static_cast<int>(Rows().size()));
}

}  // namespace
}  // namespace Trelix6

namespace Trelix6 {
namespace {

TEST_F(StageListTest, DraggingScrollsTheListAndShowsLaterRows) {
    OpenMenu();
    engine::UiDriver driver(*engine_, kDt);
    // Reference pixels run up from the bottom: an upward drag brings later rows in.
    driver.pressAt({360.0f, 400.0f});
    // The last point reached is 780, which is 380 above the press and leaves 80 to spare over the
    // 300 expected below.
    for (float y = 420.0f; y <= 800.0f; y += 40.0f) driver.dragTo({360.0f, y});
    driver.release();
    Frames(2);
    EXPECT_GT(List().scrollPosition(), 300.0f);
    EXPECT_NE(List().rowFor(5), nullptr);
}

}  // namespace
}  // namespace Trelix6
