#pragma once

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class Button;
}

namespace Trelix6 {

// The rating prompt, opened once per installation after a won stage: Yes closes it and
// opens the game's store page, Close just closes.
class UIRatingPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIRatingPanel";

    explicit UIRatingPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> YesBtn, CloseBtn;

    void OnCreate() override;
    void OnClickYesBtn();

private:
    SettingsContext context_;
};

}  // namespace Trelix6
