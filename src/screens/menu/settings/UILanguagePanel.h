#pragma once

#include <string>

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class Button;
class GridLayoutGroup;
}  // namespace engine

namespace Trelix6 {

// The language chooser: one button per offered language, in the keyword table's order,
// each naming its language in that language. Choosing one switches the game's texts and
// fonts and keeps the pop-up open. The buttons are kept between openings.
class UILanguagePanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UILanguagePanel";
    static constexpr const char* kButtonTemplate = "UILanguageButton";
    static constexpr const char* kButtonName = "LanguageBtn";
    static constexpr const char* kLabelPath = "Label";

    explicit UILanguagePanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> CloseBtn;
    engine::WeakRef<engine::GridLayoutGroup> TheGridLayoutGroup;
    std::string ButtonTemplate = kButtonTemplate;

    void OnCreate() override;
    void Open() override;

    // The key of the label that names language i of the keyword table ("LANG_01" first).
    static std::string LanguageNameKey(std::size_t index);

private:
    void ShowButton(std::size_t index);

    SettingsContext context_;
};

}  // namespace Trelix6
