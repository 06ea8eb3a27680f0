/*
 * Runs the help page, whose Close also brings the settings panel back. The close button goes
 * through the same override, so both ways of closing lead to the settings.
 */
#include "screens/menu/settings/UIHelpPanel.h"

#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "framework/halcyx/UIPopup.h"
#include "screens/menu/PopupParts.h"

namespace Trelix6 {

void UIHelpPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    CloseBtn = PopupParts::Find<engine::Button>(gameObject(), "Card/CloseBtn");
    const engine::WeakRef<UIHelpPanel> self(this);
    PopupParts::OnClick(CloseBtn, [self] {
        if (UIHelpPanel* p = self.get()) p->Close();
    });
}

bool UIHelpPanel::Close() {
    UIPopupPanel::Close();
    // Help was opened in place of the settings, which come back whenever it closes.
    engine::GameObject* settings = context_.Field ? context_.Field("TheUISettingPanel") : nullptr;
    if (!settings) {
        engine::Log::info("UIHelpPanel: the scene has no TheUISettingPanel");
        // The help page is already closed here, so the result is true even with no settings to
        // return to.
        return true;
    }
    // The object is activated before its window is opened, as Open works on a component of that
    // object.
    settings->setActive(true);
    if (auto* window = settings->getComponent<Net::Orvane::Halcyx::UIPopup>()) window->Open();
    return true;
}

}  // namespace Trelix6
