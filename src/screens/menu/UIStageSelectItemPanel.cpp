/*
 * Runs one button of the stage list. OnCreate looks up the child widgets and wires the click; Open
 * binds the button to a row and a place in it, works out the stage index from the two and calls
 * UpdateItem. UpdateItem compares that index with the player's record count to choose locked, next
 * or played, and sets the widgets to match. A press travels back through the row to the main menu
 * panel, so it does nothing until Open has supplied a row that has its menu set.
 */
#include "screens/menu/UIStageSelectItemPanel.h"

#include <string>

#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UIStageSelectCellViewItemPanel.h"

namespace Trelix6 {

namespace {

// A missing child or component gives a null reference instead of an error; the users below test
// get() first, so an absent widget is skipped.
template <class T>
engine::WeakRef<T> Part(engine::GameObject& root, const char* path) {
    engine::GameObject* go = root.find(path);
    return engine::WeakRef<T>(go ? go->getComponent<T>() : nullptr);
}

void Show(const engine::WeakRef<engine::Image>& image, bool on) {
    if (engine::Image* i = image.get()) i->gameObject().setActive(on);
}

}  // namespace

// Stage indexes start at 0, so the record count is also the index of the stage to play next. With
// n = 12, stage 11 is Played, 12 is Next and 13 is Locked.
UIStageSelectItemPanel::CellState UIStageSelectItemPanel::StateOf(std::int32_t s, std::int32_t n) {
    if (s > n) return CellState::Locked;
    if (s == n) return CellState::Next;
    return CellState::Played;
}

void UIStageSelectItemPanel::OnCreate() {
    engine::GameObject& root = gameObject();
    SelectBtn = Part<engine::Button>(root, "SelectBtn");
    BGImage = Part<engine::Image>(root, "BGImage");
    BGAnimator = Part<engine::Animator>(root, "BGImage");
    StageText = Part<engine::Text>(root, "StageText");
    for (int i = 0; i < kStarCount; ++i)
        StageRankStars[static_cast<std::size_t>(i)] = Part<engine::Image>(root, ("Stars/Star" + std::to_string(i)).c_str());
    LockIconImage = Part<engine::Image>(root, "LockIconImage");
    if (engine::Button* b = SelectBtn.get()) {
        // Clearing first leaves a single listener even if OnCreate runs again, and the weak
        // reference turns a click after the panel is gone into a no-op.
        b->onClick().removeAllListeners();
        b->onClick().addListener([self = engine::WeakRef<UIStageSelectItemPanel>(this)] {
            if (UIStageSelectItemPanel* p = self.get()) p->OnClickSelectButton();
        });
    }
    UIPanel::OnCreate();
}

void UIStageSelectItemPanel::Open(UIStageSelectCellViewItemPanel* row, std::int32_t dataIndex, std::int32_t cellIndex) {
    UIPanel::Open();
    TheUIStageSelectCellViewItemPanel = row;
    dataIndex_ = dataIndex;
    cellIndex_ = cellIndex;
    // Row 2, cell 3 gives 3 + 2 * 5 = 13, which the button shows as 14.
    stageDataIndex_ = cellIndex + dataIndex * UIStageSelectCellViewItemPanel::kCellsPerRow;
    // Scripts and tests reach a stage's button by its index: Stage[12]/SelectBtn.
    gameObject().setName("Stage[" + std::to_string(stageDataIndex_) + "]");
    UpdateItem();
}

void UIStageSelectItemPanel::SetVisuals(bool open) {
    if (engine::Text* t = StageText.get()) t->gameObject().setActive(open);
    Show(BGImage, open);
    Show(LockIconImage, !open);
    if (engine::Button* b = SelectBtn.get()) b->setInteractable(open);
}

void UIStageSelectItemPanel::UpdateItem() {
    UIMainMenuPanel* menu = TheUIStageSelectCellViewItemPanel ? TheUIStageSelectCellViewItemPanel->TheUIMainMenuPanel : nullptr;
    // A last row that is not full hides the cells past the last stage.
    const bool exists = !menu || stageDataIndex_ < menu->StageCount();
    gameObject().setActive(exists);
    if (!exists) return;

    const std::int32_t n = UIMainMenuPanel::StageRecordCount();
    state_ = StateOf(stageDataIndex_, n);
    const char* trigger = state_ == CellState::Next ? "Select" : "EvenSelect";
    // The delayed call works on copies: the animator may be gone by then, and the trigger points
    // at a string literal, which outlives this method.
    engine::Engine::get().delayCall(0.0f, [anim = BGAnimator, trigger] {
        if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
    }, life());
    if (state_ == CellState::Locked) {
        SetVisuals(false);
        // A reused row may come from played stages: a locked stage shows no stars.
        for (const auto& star : StageRankStars) Show(star, false);
        return;
    }
    SetVisuals(true);
    // The rank stays 0 for the next stage or when no stage info is found, so no star lights. Rank
    // 2 lights stars 0 and 1.
    std::int32_t rank = 0;
    if (state_ == CellState::Played && UserData::HasInstance())
        if (auto info = UserData::Instance().GetUserStageInfo(stageDataIndex_)) rank = info->ClearRank;
    for (int i = 0; i < kStarCount; ++i) Show(StageRankStars[static_cast<std::size_t>(i)], i < rank);
    if (engine::Image* bg = BGImage.get(); bg && menu)
        bg->setStyleId(state_ == CellState::Next ? menu->StageSelectProgressSprite : menu->StageSelectClearSprite);
    if (engine::Text* t = StageText.get()) {
        t->setText(std::to_string(stageDataIndex_ + 1));
        // Dark numbers on the bright highlight, light ones on played stages.
        t->setColor(state_ == CellState::Next ? kNextTextColor : kPlayedTextColor);
    }
}

// Reads the widgets, not the rank, so a star under a hidden parent counts as unlit.
int UIStageSelectItemPanel::LitStars() const {
    int lit = 0;
    for (const auto& star : StageRankStars)
        if (const engine::Image* s = star.get(); s && s->gameObject().activeInHierarchy()) ++lit;
    return lit;
}

void UIStageSelectItemPanel::OnClickSelectButton() {
    UIMainMenuPanel* menu = TheUIStageSelectCellViewItemPanel ? TheUIStageSelectCellViewItemPanel->TheUIMainMenuPanel : nullptr;
    if (menu) menu->SelectStage(stageDataIndex_);
}

}  // namespace Trelix6
