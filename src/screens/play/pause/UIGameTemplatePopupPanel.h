#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/halcyx/UIPopupPanel.h"

namespace Trelix6 {

// The yes/no question: a title, a description and the two button labels by text key;
// yes runs the given action, then both close the question.
class UIGameTemplatePopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameTemplatePopupPanel";

    using UIPopupPanel::Open;
    void Open(const std::string& titleLocKey, const std::string& descLocKey, std::function<void()> yesAction,
              const std::string& yesLocKey, const std::string& noLocKey);
    void OnCreate() override;
    bool Close() override;
    void OnClickYesBtn();
    void OnClickNoBtn() { Close(); }

private:
    void setKey(std::string_view label, const std::string& key) const;

    // Spelled as the design names it.
    std::function<void()> _yesAciton;
};

}  // namespace Trelix6
