/*
 * Runs the cloud save and load dialogue as a chain of steps recorded in step_. Open shows a wait
 * message without buttons; the save callbacks or OnLoadCheck then go through ShowResult, which
 * replaces the progress animation with a message and two buttons. A found game adds another round:
 * Yes runs OnLoad, and OnLoadComplete either puts the bytes into the player record and moves on to
 * the Main state, or falls back to the not-found result. The input blocker is raised in Open and
 * released in Close, not when a result arrives.
 */
#include "screens/menu/settings/UISaveLoadPanel.h"

#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "framework/localization/LocalizeTMText.h"
#include "screens/menu/PopupParts.h"
#include "services/cloud/GpgsManager.h"

namespace Trelix6 {

namespace {

using engine::Log;
using Net::Orvane::Localization::LocalizeTMText;

const char* StepName(UISaveLoadPanel::Step step) {
    switch (step) {
        case UISaveLoadPanel::Step::Closed:
            return "closed";
        case UISaveLoadPanel::Step::Waiting:
            return "waiting";
        case UISaveLoadPanel::Step::Saved:
            return "saved";
        case UISaveLoadPanel::Step::SaveFailed:
            return "save failed";
        case UISaveLoadPanel::Step::Found:
            return "saved game found";
        case UISaveLoadPanel::Step::NotFound:
            return "no saved game";
        case UISaveLoadPanel::Step::Loading:
            return "loading";
    }
    // The switch has no default, so a compiler can warn when a new Step has no case; this line
    // covers a value outside the enumerators.
    return "?";
}

}  // namespace

void UISaveLoadPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    engine::GameObject& root = gameObject();
    YesBtn = PopupParts::Find<engine::Button>(root, "Card/YesBtn");
    CloseBtn = PopupParts::Find<engine::Button>(root, "Card/CloseBtn");
    ProgressAnim = PopupParts::Object(root, "Card/ProgressAnim");
    textTitle = PopupParts::Find<LocalizeTMText>(root, "Card/Header/textTitle");
    textContent = PopupParts::Find<LocalizeTMText>(root, "Card/textContent");
    YesBtnText = PopupParts::Find<LocalizeTMText>(root, "Card/YesBtn/YesBtnText");
    const engine::WeakRef<UISaveLoadPanel> self(this);
    // Both buttons start with the same closing handler; ShowResult sets the one for Yes again with
    // each result.
    const auto close = [self] {
        if (UISaveLoadPanel* p = self.get()) p->Close();
    };
    PopupParts::OnClick(YesBtn, close);
    PopupParts::OnClick(CloseBtn, close);
}

// Labels that were not found in the scene are skipped, so the dialogue still goes through its
// steps without them.
void UISaveLoadPanel::SetKey(const engine::WeakRef<LocalizeTMText>& label, const char* key) {
    if (LocalizeTMText* l = label.get()) l->ForceKeyChange(key);
}

void UISaveLoadPanel::Open(const std::string& TitleTextKey) {
    UIPopupPanel::Open();
    step_ = Step::Waiting;
    SetKey(textTitle, TitleTextKey.c_str());
    SetKey(textContent, kWaitKey);
    // Both buttons are hidden while waiting, so the player cannot dismiss the dialogue from its
    // own buttons before ShowResult brings them back.
    PopupParts::SetShown(YesBtn, false);
    PopupParts::SetShown(CloseBtn, false);
    PopupParts::SetShown(ProgressAnim, true);
    // The blocker goes up and down by one per call, so the flag allows one raise per open
    // dialogue. Open, Open, Close gives one raise and one release, which leaves the count where it
    // began.
    if (!blocking_) {
        blocking_ = true;
        if (context_.SetPreventEmpty) context_.SetPreventEmpty(true);
    }
    Log::info(std::string("UISaveLoadPanel: ") + TitleTextKey + ", waiting");
}

bool UISaveLoadPanel::Close() {
    UIPopupPanel::Close();
    step_ = Step::Closed;
    // A Close without an earlier Open, or a second Close, must not lower the blocker, since that
    // would take away a block held by someone else.
    if (blocking_) {
        blocking_ = false;
        if (context_.SetPreventEmpty) context_.SetPreventEmpty(false);
    }
    return true;
}

// The `yes` argument is a member function to run on the Yes button, or null for a plain close. The
// text keys are set before the buttons appear, so the caption is right when Yes becomes visible.
void UISaveLoadPanel::ShowResult(Step step, const char* messageKey, const char* captionKey,
                                 void (UISaveLoadPanel::*yes)()) {
    step_ = step;
    PopupParts::SetShown(ProgressAnim, false);
    SetKey(textContent, messageKey);
    SetKey(YesBtnText, captionKey);
    const engine::WeakRef<UISaveLoadPanel> self(this);
    // Without an action of its own, Yes closes the dialogue.
    PopupParts::OnClick(YesBtn, [self, yes] {
        UISaveLoadPanel* p = self.get();
        if (!p) return;
        if (yes)
            (p->*yes)();
        else
            p->Close();
    });
    PopupParts::SetShown(CloseBtn, true);
    PopupParts::SetShown(YesBtn, true);
    Log::info(std::string("UISaveLoadPanel: ") + StepName(step) + " (" + messageKey + ")");
}

void UISaveLoadPanel::OnSaveComplete() {
    ShowResult(Step::Saved, kSavedKey, kCloseCaptionKey, nullptr);
}

void UISaveLoadPanel::OnSaveFailure() {
    ShowResult(Step::SaveFailed, kSaveFailedKey, kCloseCaptionKey, nullptr);
}

// A null game means that nothing usable was found. OnLoadComplete also passes null here when the
// data is empty or cannot be loaded, so those cases end on the same message.
void UISaveLoadPanel::OnLoadCheck(SavedGame game) {
    if (game) {
        // The game is kept in the member because the load starts only when the player presses Yes,
        // after this call has returned.
        lastGamedata = std::move(game);
        ShowResult(Step::Found, kFoundKey, kLoadTitleKey, &UISaveLoadPanel::OnLoad);
    } else {
        ShowResult(Step::NotFound, kNotFoundKey, kCloseCaptionKey, nullptr);
    }
}

void UISaveLoadPanel::OnLoad() {
    // The message comes first: a read that fails at once (no service, no saved game) reports
    // through the callbacks within the call, and its "SETTING_13" must stay on show.
    ShowResult(Step::Loading, kLoadingKey, kCloseCaptionKey, nullptr);
    GpgsManager::LoadGame(lastGamedata);
}

void UISaveLoadPanel::OnLoadComplete(const std::optional<std::vector<std::uint8_t>>& bytes) {
    // An absent value and an empty byte list are treated alike, and both are stopped before the
    // player record is touched.
    if (!bytes || bytes->empty()) {
        Log::error("UISaveLoadPanel: the saved game holds no bytes; the player record stays");
        OnLoadCheck(nullptr);
        return;
    }
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    // The result is tested in the same statement that declares it, so `loaded` and its error text
    // are still available for the log inside the branch.
    if (const UserData::LoadResult loaded = user.LoadRawDataExternal(*bytes); !loaded) {
        Log::error("UISaveLoadPanel: the saved game " + loaded.Error + "; the player record stays");
        OnLoadCheck(nullptr);
        return;
    }
    // Reached only after the bytes were loaded. The change is announced before the Main state is
    // entered, so that what listens to the record hears of the new data first.
    user.PropertyChanged();
    Log::info("UISaveLoadPanel: the saved game replaced the player record");
    if (context_.EnterMainAfterCloudLoad) context_.EnterMainAfterCloudLoad();
}

}  // namespace Trelix6
