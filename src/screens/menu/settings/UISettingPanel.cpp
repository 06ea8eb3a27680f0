/*
 * Shows the player's settings and writes changes back to the player record. OnCreate binds the
 * widgets by path, wires their handlers and fixes what stays constant, the version label and the
 * consent button; Open then loads the current switch states and the player id. The other pop-ups
 * are looked up by name through context_.Field. Save and load both run through one dialogue and
 * the static callbacks of GpgsManager, so each click assigns the callbacks it relies on before it
 * starts the work.
 */
#include "screens/menu/settings/UISettingPanel.h"

#include <algorithm>
#include <exception>

#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/halcyx/UIPopup.h"
#include "framework/localization/CompositeFormat.h"
#include "screens/menu/IPlatformLinks.h"
#include "screens/menu/PopupParts.h"
#include "screens/menu/settings/UISaveLoadPanel.h"
#include "services/ads/ADManager.h"
#include "services/cloud/GpgsManager.h"

namespace Trelix6 {

namespace {

using engine::Log;

// Puts one value into a pattern with a single {0}: "User ID : {0}" with "abc" gives "User ID :
// abc".
std::string Formatted(const char* format, std::string value) {
    return Net::Orvane::Localization::CompositeFormat::Text(format, {std::move(value)});
}

}  // namespace

// The paths start below the pop-up's root and must match the scene's hierarchy. TermsBtn and
// PrivacySettingsBtn sit one level deeper than the other buttons, under PageRow.
void UISettingPanel::Find() {
    engine::GameObject& root = gameObject();
    CloseBtn = PopupParts::Find<engine::Button>(root, "Card/CloseBtn");
    LanguageBtn = PopupParts::Find<engine::Button>(root, "Card/LanguageBtn");
    TermsBtn = PopupParts::Find<engine::Button>(root, "Card/PageRow/TermsBtn");
    CSBtn = PopupParts::Find<engine::Button>(root, "Card/CSBtn");
    HelpBtn = PopupParts::Find<engine::Button>(root, "Card/HelpBtn");
    SaveBtn = PopupParts::Find<engine::Button>(root, "Card/SaveBtn");
    LoadBtn = PopupParts::Find<engine::Button>(root, "Card/LoadBtn");
    PrivacySettingsBtn = PopupParts::Find<engine::Button>(root, "Card/PageRow/PrivacySettingsBtn");
    SFXToggle = PopupParts::Find<engine::Toggle>(root, "Card/SFXToggle");
    BGMToggle = PopupParts::Find<engine::Toggle>(root, "Card/BGMToggle");
    AlarmToggle = PopupParts::Find<engine::Toggle>(root, "Card/AlarmToggle");
    // Builds names such as "Card/SFXToggle/SFXIconOnOff[0]". The index must stay the array
    // position, because ShowIcons picks the icon by it.
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        SFXIconOnOff[i] = PopupParts::Object(root, "Card/SFXToggle/SFXIconOnOff" + index);
        BGMIconOnOff[i] = PopupParts::Object(root, "Card/BGMToggle/BGMIconOnOff" + index);
        AlarmIconOnOff[i] = PopupParts::Object(root, "Card/AlarmToggle/AlarmIconOnOff" + index);
    }
    UserIDText = PopupParts::Find<engine::Text>(root, "Card/UserIDText");
    VersionText = PopupParts::Find<engine::Text>(root, "Card/VersionText");
}

void UISettingPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    // Has to run before Wire and DecideConsentButton, which attach to the references it fills.
    Find();
    Wire();
    if (engine::Text* t = VersionText.get())
        t->setText(Formatted(kVersionFormat, UserData::HasInstance() ? UserData::Instance().GetAppFullVersion() : ""));
    DecideConsentButton();
}

void UISettingPanel::Wire() {
    const engine::WeakRef<UISettingPanel> self(this);
    // Turns a handler without parameters into a callback. The weak reference is resolved at each
    // click, so a callback that outlives the panel does nothing.
    const auto call = [self](void (UISettingPanel::*handler)()) {
        return [self, handler] {
            if (UISettingPanel* p = self.get()) (p->*handler)();
        };
    };
    // The same for a switch, passing its new state on to the handler.
    const auto change = [self](void (UISettingPanel::*handler)(bool)) {
        return [self, handler](bool on) {
            if (UISettingPanel* p = self.get()) (p->*handler)(on);
        };
    };
    // Close returns bool and so does not fit the void handler type that call takes; it gets its
    // own lambda.
    PopupParts::OnClick(CloseBtn, [self] {
        if (UISettingPanel* p = self.get()) p->Close();
    });
    PopupParts::OnClick(LanguageBtn, call(&UISettingPanel::OnClickLanguageBtn));
    PopupParts::OnClick(TermsBtn, call(&UISettingPanel::OnClickTermsBtn));
    PopupParts::OnClick(CSBtn, call(&UISettingPanel::OnClickCSBtn));
    PopupParts::OnClick(HelpBtn, call(&UISettingPanel::OnClickHelpBtn));
    PopupParts::OnClick(SaveBtn, call(&UISettingPanel::OnClickSaveBtn));
    PopupParts::OnClick(LoadBtn, call(&UISettingPanel::OnClickLoadBtn));
    PopupParts::OnChange(SFXToggle, change(&UISettingPanel::OnChangeSFXToggle));
    PopupParts::OnChange(BGMToggle, change(&UISettingPanel::OnChangeBGMToggle));
    PopupParts::OnChange(AlarmToggle, change(&UISettingPanel::OnChangeAlarmToggle));
}

// The region is read once, at creation: a region the ad SDK learns later keeps the button
// hidden for the rest of the run.
void UISettingPanel::DecideConsentButton() {
    using Net::Orvane::Service::ADManager;
    // Any geography other than Gdpr hides the button and returns before a click handler is
    // attached.
    const bool gdpr = ADManager::ConsentFlowUserGeography() == Net::Orvane::Service::ConsentGeography::Gdpr;
    PopupParts::SetShown(PrivacySettingsBtn, gdpr);
    if (!gdpr) return;
    const engine::WeakRef<UISettingPanel> self(this);
    PopupParts::OnClick(PrivacySettingsBtn, [self] {
        if (UISettingPanel* p = self.get()) p->OnClickPrivacySettingsBtn();
    });
}

void UISettingPanel::OnClickPrivacySettingsBtn() {
    // The callback captures nothing of the panel, so it may arrive after the pop-up is gone. An
    // empty optional means there is no error to log.
    Net::Orvane::Service::ADManager::LoadAndShowCmpFlow([](std::optional<std::string> error) {
        if (error) Log::error(Formatted("{0}", *error));
    });
}

void UISettingPanel::Open() {
    UIPopupPanel::Open();
    // Without player data the pop-up still opens, with switches, icons and id label left as they
    // were.
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    // Set without notifying: opening the pop-up must not run the switches' handlers.
    const auto show = [](const engine::WeakRef<engine::Toggle>& toggle, const IconOnOff& icons, bool on) {
        // Since the handler does not run here, the icons have to be set by hand on the next line.
        if (engine::Toggle* t = toggle.get()) t->setIsOnWithoutNotify(on);
        ShowIcons(icons, on);
    };
    show(BGMToggle, BGMIconOnOff, user.IsBGM());
    show(SFXToggle, SFXIconOnOff, user.IsSFX());
    show(AlarmToggle, AlarmIconOnOff, user.IsAlarm());
    if (engine::Text* t = UserIDText.get()) t->setText(UserIDLabel());
}

bool UISettingPanel::Close() {
    return UIPopupPanel::Close();
}

// Each link down to MUID may be absent; then the id stays empty and the label is just "User ID :
// ".
std::string UISettingPanel::UserIDLabel() {
    std::string id;
    if (UserData::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData();
            record && record->ThePackedUserPersonalData && record->ThePackedUserPersonalData->MUID)
            id = *record->ThePackedUserPersonalData->MUID;
    // The cut counts bytes: "abcdefghij1234" becomes "abcdefghij", while "abcd" is shorter than
    // ten and stays whole.
    return Formatted(kUserIDFormat, id.substr(0, std::min(id.size(), kUserIDLength)));
}

// Exactly one icon of the pair is active: on shows element 0 and hides element 1, off does the
// reverse.
void UISettingPanel::ShowIcons(const IconOnOff& icons, bool on) {
    PopupParts::SetShown(icons[0], on);
    PopupParts::SetShown(icons[1], !on);
}

// The icons follow the switch even when there is no player data to store the state in.
void UISettingPanel::OnChangeSFXToggle(bool isOn) {
    if (UserData::HasInstance()) UserData::Instance().SetIsSFX(isOn);
    ShowIcons(SFXIconOnOff, isOn);
}

void UISettingPanel::OnChangeBGMToggle(bool isOn) {
    if (UserData::HasInstance()) UserData::Instance().SetIsBGM(isOn);
    ShowIcons(BGMIconOnOff, isOn);
}

// Besides storing the state, this switch acts at once: on calls SetPush, off calls ClearShowing
// and then ClearAll. An empty context function skips only its own step.
void UISettingPanel::OnChangeAlarmToggle(bool isOn) {
    if (UserData::HasInstance()) UserData::Instance().SetIsAlarm(isOn);
    if (isOn) {
        if (context_.SetPush) context_.SetPush();
    } else {
        if (context_.ClearShowing) context_.ClearShowing();
        if (context_.ClearAll) context_.ClearAll();
    }
    ShowIcons(AlarmIconOnOff, isOn);
}

// Opens another pop-up of the scene by its field name. A context without a lookup and an unknown
// name end the same way, with a log line and nothing opened.
void UISettingPanel::OpenField(const char* field) const {
    engine::GameObject* go = context_.Field ? context_.Field(field) : nullptr;
    if (!go) {
        Log::info(std::string("UISettingPanel: the scene has no ") + field);
        return;
    }
    // Activated before Open is called on it. An object without a UIPopup component is only
    // activated.
    go->setActive(true);
    if (auto* window = go->getComponent<Net::Orvane::Halcyx::UIPopup>()) window->Open();
}

void UISettingPanel::OnClickLanguageBtn() {
    OpenField("TheUILanguagePanel");
}

void UISettingPanel::OnClickCSBtn() {
    OpenField("TheUICSPanel");
}

// Unlike the language and support buttons, this one also closes the settings, even if the help
// pop-up was not found.
void UISettingPanel::OnClickHelpBtn() {
    OpenField("TheUIHelpPanel");
    Close();
}

void UISettingPanel::OnClickTermsBtn() {
    if (!context_.Links) return;
    // A platform without a browser only costs the page.
    try {
        context_.Links->OpenPage(context_.PrivacyPolicyAddress);
    } catch (const std::exception& e) {
        Log::error(std::string("UISettingPanel: the privacy page did not open: ") + e.what());
    }
}

// Returns null when the object is not there and also when it has no UISaveLoadPanel component, so
// callers must check before using it.
UISaveLoadPanel* UISettingPanel::SaveLoadPanel() const {
    engine::GameObject* go = context_.Field ? context_.Field("TheUISaveLoadPanel") : nullptr;
    if (!go) {
        Log::info("UISettingPanel: the scene has no TheUISaveLoadPanel");
        return nullptr;
    }
    go->setActive(true);
    return go->getComponent<UISaveLoadPanel>();
}

// The dialogue is opened first, so it is already in place when a callback reports the outcome to
// it.
void UISettingPanel::OnClickSaveBtn() {
    UISaveLoadPanel* dialogue = SaveLoadPanel();
    if (!dialogue) return;
    dialogue->Open(UISaveLoadPanel::kSaveTitleKey);
    const engine::WeakRef<UISaveLoadPanel> panel(dialogue);
    // Both callbacks are in place before SaveGame starts, so even an immediate answer reaches the
    // dialogue. The weak reference drops an answer that comes after the dialogue is destroyed.
    GpgsManager::OnSaveWorkSuccess = [panel](std::optional<std::vector<std::uint8_t>>, SavedGame) {
        if (UISaveLoadPanel* p = panel.get()) p->OnSaveComplete();
    };
    GpgsManager::OnSaveWorkFail = [panel] {
        if (UISaveLoadPanel* p = panel.get()) p->OnSaveFailure();
    };
    GpgsManager::SaveGame();
}

void UISettingPanel::OnClickLoadBtn() {
    UISaveLoadPanel* dialogue = SaveLoadPanel();
    if (!dialogue) return;
    dialogue->Open(UISaveLoadPanel::kLoadTitleKey);
    const engine::WeakRef<UISaveLoadPanel> panel(dialogue);
    // First answer of a load: the found game goes to the dialogue, which asks the player before
    // anything is replaced.
    GpgsManager::OnLoadCheck = [panel](SavedGame game) {
        if (UISaveLoadPanel* p = panel.get()) p->OnLoadCheck(std::move(game));
    };
    // Saving uses this same slot, so it must be set again here; otherwise a load that fails after
    // an earlier save would be shown as a failed save. A failure is passed on as a check with no
    // game.
    GpgsManager::OnSaveWorkFail = [panel] {
        if (UISaveLoadPanel* p = panel.get()) p->OnLoadCheck(nullptr);
    };
    // Also shared with saving, but here the bytes matter: they are what OnLoadComplete puts in
    // place of the player record.
    GpgsManager::OnSaveWorkSuccess = [panel](std::optional<std::vector<std::uint8_t>> bytes, SavedGame) {
        if (UISaveLoadPanel* p = panel.get()) p->OnLoadComplete(bytes);
    };
    GpgsManager::LoadGame();
}

}  // namespace Trelix6
