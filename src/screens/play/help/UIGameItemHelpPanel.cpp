/*
 * Shows a paged help pop-up one page at a time: opening goes back to page 0, and each button press
 * moves index_ on until there is no page left and the pop-up closes.
 */
#include "screens/play/help/UIGameItemHelpPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/helpers/ScreenFields.h"

namespace Trelix6 {

void UIGameItemHelpPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    engine::GameObject* close = ScreenFields::Find(gameObject(), "CloseBtn");
    if (auto* button = close ? close->getComponent<engine::Button>() : nullptr) {
        button->onClick().removeAllListeners();
        button->onClick().addListener([this] { OnClickNextBtn(); });
    }
}

void UIGameItemHelpPanel::Open() {
    UIPopupPanel::Open();
    index_ = 0;
    updatePages();
}

void UIGameItemHelpPanel::updatePages() {
    for (int i = 0; i < kPageCount; ++i)
        if (engine::GameObject* page = ScreenFields::Find(gameObject(), ScreenFields::Indexed("ContentRoots", i)))
            page->setActive(i == index_);
}

// With kPageCount at 4, three presses take index_ from 0 to 3 and redraw; the fourth makes it 4,
// which matches no page, so the pop-up closes instead.
void UIGameItemHelpPanel::OnClickNextBtn() {
    ++index_;
    if (index_ < kPageCount)
        updatePages();
    else
        Close();
}

bool UIGameItemHelpPanel::Close() {
    UIPopupPanel::Close();
    // The backdrop picture is dropped with the pop-up rather than held while it is hidden.
    if (auto* filter = ScreenFields::Component<engine::Image>(gameObject(), "FilterRawImage")) filter->setStyleId({});
    return true;
}

}  // namespace Trelix6
