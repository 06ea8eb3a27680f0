/*
 * Binds one reusable stage-list row to a data index: the cells and banner are looked up once at
 * creation, then each Open hands the row and column to the cells, and a refresh replays Open with
 * the remembered menu and index.
 */
#include "screens/menu/UIStageSelectCellViewItemPanel.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UIStageSelectItemPanel.h"

namespace Trelix6 {

void UIStageSelectCellViewItemPanel::OnCreate() {
    for (int i = 0; i < kCellsPerRow; ++i) {
        // Children are found by path, "Cells/Stage0" first; a missing one leaves a null slot,
        // which Open skips.
        engine::GameObject* cell = gameObject().find("Cells/Stage" + std::to_string(i));
        TheUIStageSelectItemPanels[static_cast<std::size_t>(i)] = cell ? cell->getComponent<UIStageSelectItemPanel>() : nullptr;
    }
    if (engine::GameObject* banner = gameObject().find("Banner")) bannerImage = banner->getComponent<engine::Image>();
    UICellViewPanel::OnCreate();
}

void UIStageSelectCellViewItemPanel::Open(UIMainMenuPanel* menu, std::int32_t dataIndex) {
    UICellViewPanel::Open();
    if (engine::Image* banner = bannerImage.get()) {
        banner->setStyleId("");
        banner->setRaycastTarget(false);
        banner->gameObject().setActive(false);
    }
    TheUIMainMenuPanel = menu;
    // Kept so that RefreshCellView can rebind the same row without being given an index.
    rowIndex_ = dataIndex;
    gameObject().setName("StageRow[" + std::to_string(dataIndex) + "]");
    for (int i = 0; i < kCellsPerRow; ++i)
        if (UIStageSelectItemPanel* cell = TheUIStageSelectItemPanels[static_cast<std::size_t>(i)]) {
            // A cell hidden on a short last row comes back when the row is reused.
            cell->gameObject().setActive(true);
            cell->Open(this, dataIndex, i);
        }
}

void UIStageSelectCellViewItemPanel::RefreshCellView() {
    UICellViewPanel::RefreshCellView();
    // A refresh can come before a menu is stored, so the parents are searched; Open then stores
    // the result, even if null.
    if (!TheUIMainMenuPanel) TheUIMainMenuPanel = gameObject().getComponentInParent<UIMainMenuPanel>();
    Open(TheUIMainMenuPanel, rowIndex_);
}

void UIStageSelectCellViewItemPanel::OnClickBanner() {
    if (TheUIMainMenuPanel) TheUIMainMenuPanel->OpenPage(_adlink);
}

}  // namespace Trelix6
