/*
 * Handles the rating prompt: the close button only closes it, while Yes closes it and then asks
 * the platform links for the store page. A failure to open the page is logged and goes no further.
 */
#include "screens/menu/settings/UIRatingPanel.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "screens/menu/IPlatformLinks.h"
#include "screens/menu/PopupParts.h"

namespace Trelix6 {

void UIRatingPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    YesBtn = PopupParts::Find<engine::Button>(gameObject(), "Card/YesBtn");
    CloseBtn = PopupParts::Find<engine::Button>(gameObject(), "Card/CloseBtn");
    const engine::WeakRef<UIRatingPanel> self(this);
    PopupParts::OnClick(YesBtn, [self] {
        if (UIRatingPanel* p = self.get()) p->OnClickYesBtn();
    });
    PopupParts::OnClick(CloseBtn, [self] {
        if (UIRatingPanel* p = self.get()) p->Close();
    });
}

void UIRatingPanel::OnClickYesBtn() {
    // Closing comes first, so the prompt goes away whether or not there are links and whether or
    // not the page opens.
    Close();
    if (!context_.Links) return;
    // A platform without a store only costs the page.
    try {
        // OpenPage may throw; catching it here keeps the exception from leaving the button's click
        // handler.
        context_.Links->OpenPage(context_.StorePageAddress);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("UIRatingPanel: the store page did not open: ") + e.what());
    }
}

}  // namespace Trelix6
