/*
 * Holds a first player at the agreement until enough boxes are ticked, then records that and
 * starts the first stage. OnCreate sends both toggles to one handler, which keeps a count; when
 * the count reaches kAgreementsNeeded it calls Close. Close is the single gate: below that count
 * it refuses, otherwise it runs StartFirstPlayer before closing the pop-up.
 */
#include "screens/menu/settings/UITermsPanel.h"

#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"
#include "engine/ui/Toggle.h"
#include "screens/menu/PopupParts.h"

namespace Trelix6 {

using engine::Log;

void UITermsPanel::OnCreate() {
    UIPopupPanel::OnCreate();
    engine::GameObject& root = gameObject();
    Yes1Toggle = PopupParts::Find<engine::Toggle>(root, "Window/Yes1Toggle");
    Yes2Toggle = PopupParts::Find<engine::Toggle>(root, "Window/Yes2Toggle");
    Agreement1ContentRTTrans = PopupParts::Object(root, "Window/Agreement1/Agreement1ContentRTTrans");
    Agreement2ContentRTTrans = PopupParts::Object(root, "Window/Agreement2/Agreement2ContentRTTrans");
    Agreement1TexLoc =
        PopupParts::Find<engine::Text>(root, "Window/Agreement1/Agreement1ContentRTTrans/Agreement1TexLoc");
    Agreement2TexLoc =
        PopupParts::Find<engine::Text>(root, "Window/Agreement2/Agreement2ContentRTTrans/Agreement2TexLoc");
    const engine::WeakRef<UITermsPanel> self(this);
    // Both toggles share this callback, so the panel knows how many boxes are ticked but not which
    // ones.
    const auto tick = [self](bool on) {
        if (UITermsPanel* p = self.get()) p->OnChangeToggle(on);
    };
    PopupParts::OnChange(Yes1Toggle, tick);
    PopupParts::OnChange(Yes2Toggle, tick);
}

void UITermsPanel::Open() {
    UIPopupPanel::Open();
    if (context_.ShowBanner) context_.ShowBanner();
    _checkedCount = 0;
    FitAgreement(Agreement1TexLoc.get(), Agreement1ContentRTTrans.get());
    FitAgreement(Agreement2TexLoc.get(), Agreement2ContentRTTrans.get());
}

// The label and its scroll content take the text's height, so a long agreement scrolls.
void UITermsPanel::FitAgreement(engine::Text* label, engine::GameObject* content) const {
    if (!label) return;
    // A text that needs 490 units gets 500, the padding being 10. Label and content must take the
    // same height.
    const float height = engine::TextMeasure::preferredHeight(*label) + kLabelPadding;
    engine::RectTransform::of(label->gameObject()).setHeight(height);
    if (content) engine::RectTransform::of(*content).setHeight(height);
}

void UITermsPanel::OnChangeToggle(bool isOn) {
    if (isOn) {
        ++_checkedCount;
        // With two agreements needed, the first tick gives 1 and waits; the second gives 2 and
        // passes the check in Close.
        if (_checkedCount >= kAgreementsNeeded) Close();
    } else if (_checkedCount > 0) {
        // The guard above keeps the count from going below zero.
        --_checkedCount;
    }
}

bool UITermsPanel::Close() {
    // Both agreements first: the back key cannot close it either.
    if (_checkedCount < kAgreementsNeeded) return false;
    StartFirstPlayer();
    UIPopupPanel::Close();
    return true;
}

void UITermsPanel::StartFirstPlayer() {
    Log::info("UITermsPanel: agreed; the first player's stage 0 comes next");
    if (UserData::HasInstance()) {
        UserData& user = UserData::Instance();
        // Quantity 1 marks the log item as done. A record without the item only costs a warning;
        // the report, the event and the stage still follow.
        if (auto item = user.FindInventoryItem(UnifiedInventoryItemType::Log, kFirstUserLogID))
            item->Quantity = 1;
        else
            Log::warning(std::string("UITermsPanel: the player record has no log item ") + kFirstUserLogID);
        // Announced after the item has changed, so listeners read the new quantity.
        user.PropertyChanged();
    }
    if (context_.QueueFirstUserReport)
        context_.QueueFirstUserReport([](bool result) {
            Log::info(std::string("AccountManager.LevelSet[SendFirstUserStage0] result: ") +
                      (result ? "True" : "False"));
        });
    if (context_.LogEvent) context_.LogEvent("GameEnd_StageTotalFirst", {{"Stage", "0"}});
    // The stage starts a frame later, once the pop-up has closed; it outlives the pop-up.
    engine::Engine::get().delayCall(0.0f, [start = context_.StartFirstPlayerStage] {
        // start is a copy taken from the context, so this call touches nothing of the panel. An
        // empty function is skipped.
        if (start) start();
    });
}

}  // namespace Trelix6
