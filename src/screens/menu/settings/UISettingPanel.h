#pragma once

#include <array>
#include <string>

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Trelix6 {

class UISaveLoadPanel;

// The settings pop-up of the main menu: sound, music and reminder switches, the build
// label and the player id, the language, support and help pop-ups, the privacy page, the
// ad-consent flow where the law asks for it, and the cloud save and load.
class UISettingPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UISettingPanel";
    static constexpr const char* kVersionFormat = "android ver {0}";
    static constexpr const char* kUserIDFormat = "User ID : {0}";
    static constexpr std::size_t kUserIDLength = 10;
    // The pop-up pairs of icons: element 0 shows the switch on, element 1 off.
    using IconOnOff = std::array<engine::WeakRef<engine::GameObject>, 2>;

    explicit UISettingPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> CloseBtn, LanguageBtn, TermsBtn, CSBtn, HelpBtn, SaveBtn, LoadBtn,
        PrivacySettingsBtn;
    engine::WeakRef<engine::Toggle> SFXToggle, BGMToggle, AlarmToggle;
    IconOnOff SFXIconOnOff, BGMIconOnOff, AlarmIconOnOff;
    engine::WeakRef<engine::Text> UserIDText, VersionText;

    void OnCreate() override;
    void Open() override;
    bool Close() override;

    void OnChangeSFXToggle(bool isOn);
    void OnChangeBGMToggle(bool isOn);
    void OnChangeAlarmToggle(bool isOn);
    void OnClickLanguageBtn();
    void OnClickCSBtn();
    void OnClickHelpBtn();
    void OnClickTermsBtn();
    void OnClickPrivacySettingsBtn();
    // The cloud copy, driven through the save and load dialogue.
    void OnClickSaveBtn();
    void OnClickLoadBtn();

    // "User ID : " and the first ten characters of the player id.
    static std::string UserIDLabel();

private:
    void Find();
    void Wire();
    void DecideConsentButton();
    void OpenField(const char* field) const;
    UISaveLoadPanel* SaveLoadPanel() const;
    static void ShowIcons(const IconOnOff& icons, bool on);

    SettingsContext context_;
};

}  // namespace Trelix6
