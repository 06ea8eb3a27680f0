#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"
#include "services/cloud/GameService.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Net::Orvane::Localization {
class LocalizeTMText;
}

namespace Trelix6 {

// The dialogue of a cloud save or load: a waiting state with a progress indicator while
// the game service works, then a message with a button; a load first asks before the
// player record is replaced. While it is open the input blocker is raised, so the back key
// and everything behind it do nothing.
class UISaveLoadPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UISaveLoadPanel";
    static constexpr const char* kSaveTitleKey = "SETTING_08";
    static constexpr const char* kLoadTitleKey = "SETTING_10";
    static constexpr const char* kWaitKey = "COMMON_33";
    static constexpr const char* kSavedKey = "SETTING_09";
    static constexpr const char* kSaveFailedKey = "DISCONNECT_01";
    static constexpr const char* kFoundKey = "SETTING_12";
    static constexpr const char* kNotFoundKey = "SETTING_13";
    static constexpr const char* kLoadingKey = "SETTING_11";
    static constexpr const char* kCloseCaptionKey = "COMMON_03";

    // What the dialogue shows, for tests and logs.
    enum class Step { Closed, Waiting, Saved, SaveFailed, Found, NotFound, Loading };

    explicit UISaveLoadPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Button> YesBtn, CloseBtn;
    engine::WeakRef<engine::GameObject> ProgressAnim;
    engine::WeakRef<Net::Orvane::Localization::LocalizeTMText> textTitle, textContent, YesBtnText;
    SavedGame lastGamedata;

    void OnCreate() override;
    using UIPopupPanel::Open;
    void Open(const std::string& TitleTextKey);
    bool Close() override;

    void OnSaveComplete();
    void OnSaveFailure();
    void OnLoadCheck(SavedGame game);
    void OnLoad();
    // The end of a confirmed load: the read bytes replace the player record. Bytes that are
    // missing or are no readable player record leave it as it was and show "SETTING_13".
    void OnLoadComplete(const std::optional<std::vector<std::uint8_t>>& bytes);

    Step CurrentStep() const { return step_; }

private:
    // `yes` null: Yes closes the dialogue.
    void ShowResult(Step step, const char* messageKey, const char* captionKey, void (UISaveLoadPanel::*yes)());
    static void SetKey(const engine::WeakRef<Net::Orvane::Localization::LocalizeTMText>& label, const char* key);

    SettingsContext context_;
    Step step_ = Step::Closed;
    // Whether this opening raised the input blocker, so a second close cannot lower it again.
    bool blocking_ = false;
};

}  // namespace Trelix6
