#pragma once

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Trelix6 {

// The support page: it shows the player id as the settings pop-up does, for the player to
// quote to support.
class UICSPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UICSPanel";

    explicit UICSPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> CloseBtn;
    engine::WeakRef<engine::Text> UserIDText;

    void OnCreate() override;
    void Open() override;

private:
    SettingsContext context_;
};

}  // namespace Trelix6
