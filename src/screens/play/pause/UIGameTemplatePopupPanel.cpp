/*
 * Asks one question at a time: Open fills the labels and stores the yes action, and the answer or
 * a close uses it up. OnClickYesBtn runs the action before closing; no goes straight to Close,
 * which drops it unrun.
 */
#include "screens/play/pause/UIGameTemplatePopupPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/helpers/ScreenFields.h"

namespace Trelix6 {

void UIGameTemplatePopupPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    const auto wire = [this](std::string_view name, std::function<void()> action) {
        ScreenFields::OnClick(ScreenFields::Require(gameObject(), name), std::move(action));
    };
    wire("YesBtn", [this] { OnClickYesBtn(); });
    wire("NoBtn", [this] { OnClickNoBtn(); });
}

void UIGameTemplatePopupPanel::setKey(std::string_view label, const std::string& key) const {
    if (auto* text = ScreenFields::Component<Net::Orvane::Localization::LocalizeTMText>(gameObject(), label))
        text->ForceKeyChange(key);
}

void UIGameTemplatePopupPanel::Open(const std::string& titleLocKey, const std::string& descLocKey,
                                    std::function<void()> yesAction, const std::string& yesLocKey,
                                    const std::string& noLocKey) {
    UIPopupPanel::Open();
    setKey("TitleText", titleLocKey);
    setKey("DescText", descLocKey);
    setKey("YesText", yesLocKey);
    setKey("NoText", noLocKey);
    _yesAciton = std::move(yesAction);
}

void UIGameTemplatePopupPanel::OnClickYesBtn() {
    // The action may open or close other pop-ups; it runs once.
    std::function<void()> action = std::move(_yesAciton);
    // Moved to a local first, so an action that closes this question does not destroy itself while
    // running. The reset is needed because a moved-from function is not guaranteed to be empty.
    _yesAciton = nullptr;
    if (action) action();
    Close();
}

bool UIGameTemplatePopupPanel::Close() {
    // Dropping the action also releases what it captured.
    _yesAciton = nullptr;
    return UIPopupPanel::Close();
}

}  // namespace Trelix6
