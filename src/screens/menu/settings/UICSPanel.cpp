/*
 * Shows the player id on the support page by copying the text of the settings panel's label each
 * time the page opens. OnCreate must have found the label first; without it, Open still shows the
 * page and leaves the text alone.
 */
#include "screens/menu/settings/UICSPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/menu/PopupParts.h"
#include "screens/menu/settings/UISettingPanel.h"

namespace Trelix6 {

void UICSPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    CloseBtn = PopupParts::Find<engine::Button>(gameObject(), "Card/CloseBtn");
    UserIDText = PopupParts::Find<engine::Text>(gameObject(), "Card/IDWell/UserIDText");
    // The click handler holds a weak reference, so a click after the panel is destroyed does
    // nothing.
    const engine::WeakRef<UICSPanel> self(this);
    PopupParts::OnClick(CloseBtn, [self] {
        if (UICSPanel* p = self.get()) p->Close();
    });
}

void UICSPanel::Open() {
    UIPopupPanel::Open();
    engine::Text* own = UserIDText.get();
    if (!own) return;
    // The settings pop-up's label, as it reads now; its own text when there is no such label.
    engine::GameObject* settings = context_.Field ? context_.Field("TheUISettingPanel") : nullptr;
    // Each link from field to object to component to label may be null, and a null at one step
    // carries through to the fallback text.
    UISettingPanel* panel = settings ? settings->getComponent<UISettingPanel>() : nullptr;
    engine::Text* theirs = panel ? panel->UserIDText.get() : nullptr;
    own->setText(theirs ? theirs->text() : UISettingPanel::UserIDLabel());
}

}  // namespace Trelix6
