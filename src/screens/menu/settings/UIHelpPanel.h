#pragma once

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class Button;
}

namespace Trelix6 {

// The help page opened from the settings; closing it brings the settings back.
class UIHelpPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIHelpPanel";

    explicit UIHelpPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> CloseBtn;

    void OnCreate() override;
    bool Close() override;

private:
    SettingsContext context_;
};

}  // namespace Trelix6
