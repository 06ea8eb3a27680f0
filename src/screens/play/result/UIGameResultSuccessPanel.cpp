/*
 * Plays the win of a Normal stage: stars light up one after another while the star label counts
 * along, and input is unlocked after a delay. The stars are added to the player record during Open
 * itself, so the animation is only for show. Both Next and Close first ask ratingDue; when it
 * holds, the rating prompt opens and the panel stays, and the following try goes through.
 * nextStageHandled_ tells Close to leave the rest to Next.
 */
#include "screens/play/result/UIGameResultSuccessPanel.h"

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"

namespace Trelix6 {

namespace {

void PlaySound(int id) {
    if (Net::Orvane::Halcyx::SoundManager::HasInstance()) Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(id, 1.0f);
}

// Gives 0 when the stage table is missing, which NextStageIndex takes as "do not wrap".
std::int32_t StageCount() {
    if (!DataManager::HasInstance()) return 0;
    const auto& table = DataManager::Instance().RawStageDataCollection();
    return table && table->DataArray ? static_cast<std::int32_t>(table->DataArray->size()) : 0;
}

}  // namespace

std::int32_t UIGameResultSuccessPanel::NextStageIndex(std::int32_t stageIndex, std::int32_t stageCount) {
    if (stageCount <= 0) return stageIndex + 1;
    // With 100 stages, index 98 leads to 99, and 99 leads back to 0. With an unknown count, 99
    // leads to 100.
    return (stageIndex + 1) % stageCount;
}

void UIGameResultSuccessPanel::OnCreate() {
    UIGameResultPopupPanel::OnCreate();
    wire("CloseBtn", [this] { Close(); });
    wire("NextBtn", [this] { OnClickNextBtn(); });
    wire("ADGoldBtn", [this] { OnClickADGoldBtn(); });
    wire("CurrencyStarRewardBtn", [ports = ports_] {
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
            menu->OnClickCurrencyStarRewardBtn();
        else if (ports->Popups)
            ports->Popups->OpenStarPass();
    });
    setText("AdFreeGoldRewardText", "+" + std::to_string(FreeGoldAmount()));
}

void UIGameResultSuccessPanel::Open(std::int32_t clearRank, std::int32_t getRankMedalCount) {
    UIPopupPanel::Open();
    if (engine::GameObject* star = field("CurrencyStarRewardBtn")) star->setActive(false);
    std::int64_t stars = 0;
    if (UserData::HasInstance()) {
        UserData& user = UserData::Instance();
        // Read before the new stars are added below, because the label counts up from the old
        // amount.
        stars = static_cast<std::int32_t>(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star));
        setText("GoldText", std::to_string(user.GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold)));
    }
    setText("CurrencyStarRewardQuantity", std::to_string(stars));
    nextStageHandled_ = false;
    auto* group = widget<engine::CanvasGroup>("TheCanvasGroup");
    // Falls back to a group on the pop-up itself; with neither, input is not blocked during the
    // animation.
    if (!group) group = gameObject().getComponent<engine::CanvasGroup>();
    if (group) group->setInteractable(false);
    PlaySound(kOpenSound);
    setUpFreeGold(kAdKey);

    engine::Engine& engine = engine::Engine::get();
    // The loop order does not set the playing order: star i waits i times kStarStep longer than
    // star 0. With clearRank 2 and 10 stars owned, star 2 is switched off, star 0 raises the label
    // to 11 and star 1 to 12.
    for (int i = 2; i >= 0; --i) {
        engine::Animator* star = nullptr;
        if (engine::GameObject* go = field(ScreenFields::Indexed("ScoreStarAnims", i)))
            star = go->getComponent<engine::Animator>();
        if (i < clearRank) {
            const float step = kStarStep * static_cast<float>(i);
            // The animator may be missing; the weak reference is then empty and only the label and
            // the sound follow.
            engine::WeakRef<engine::Animator> ref(star);
            engine.delayCall(kStarOnDelay + step, [ref] {
                if (engine::Animator* a = ref.get()) a->setTrigger("On");
            }, life());
            // This callback uses the panel itself, so it is scheduled with the panel's life().
            engine.delayCall(kStarCountDelay + step, [this, stars, i] {
                setText("CurrencyStarRewardQuantity", std::to_string(stars + i + 1));
                PlaySound(kStarSound);
            }, life());
        } else if (star) {
            star->setTrigger("Off");
        }
    }
    if (UserData::HasInstance()) {
        UserData& user = UserData::Instance();
        // The amount granted is getRankMedalCount, while the stars lit and the label follow
        // clearRank; the caller has to pass values that agree.
        if (auto item = user.GetCurrency(UnifiedInventoryCurrencyType::Star)) item->Quantity += getRankMedalCount;
        user.PropertyChanged();
    }
    engine::WeakRef<engine::CanvasGroup> groupRef(group);
    // Ends the blocked phase: the star reward button comes back and the group takes input again.
    engine.delayCall(kUnlockDelay, [this, groupRef] {
        if (engine::GameObject* star = field("CurrencyStarRewardBtn")) star->setActive(true);
        if (engine::CanvasGroup* g = groupRef.get()) g->setInteractable(true);
    }, life());

    if (GameManager* gm = manager()) setText("StageText", gm->TheWorld().TheStageData().Text.value_or(""));
    startTimeLeft();
}

bool UIGameResultSuccessPanel::ratingDue() const {
    GameManager* gm = manager();
    return gm && gm->TheWorld().TheStageData().DataIndex == kRatingStage && UserData::HasInstance() &&
           !UserData::Instance().IsRating();
}

void UIGameResultSuccessPanel::askRating() {
    // Needs the UserData that ratingDue has checked. The flag is set before the prompt opens;
    // otherwise ratingDue would stay true and the panel could not be left on this stage.
    UserData::Instance().SetIsRating(true);
    if (ports_->Popups) ports_->Popups->OpenRating();
}

void UIGameResultSuccessPanel::OnClickNextBtn() {
    // Tested before anything changes, so the player can press Next again after the prompt. Past
    // this point the rating check in Close does not hold the panel back.
    if (ratingDue()) {
        askRating();
        return;
    }
    // Set before Close, so that Close only hides the panel and does not log "Main" or go home.
    nextStageHandled_ = true;
    Close();
    log("Success", "Next");
    terminateWorld();
    GameManager* gm = manager();
    const std::int32_t next = NextStageIndex(gm ? gm->StageIndex() : 0, StageCount());
    playNow(GameModeType::Normal, next, true, false);
}

bool UIGameResultSuccessPanel::Close() {
    if (ratingDue()) {
        askRating();
        // False reports that the panel is still open.
        return false;
    }
    UIPopupPanel::Close();
    if (nextStageHandled_) return true;
    log("Success", "Main");
    terminateWorld();
    goToMainMenu();
    return true;
}

}  // namespace Trelix6
