/*
 * Drives one row of the star pass list, showing a tier's star requirement and its free and VIP
 * rewards, each with a claim button. OnCreate binds the widgets once; Open then stores the popup
 * and list index, paints the row and schedules UpdateItem, which sets animations, buttons and
 * reward pictures. A click passes the claim to the popup and runs UpdateItem again. The row keeps
 * no claim state of its own: reached tiers, claims and reward data are read from
 * UIStarPassPopupPanel at each update, so one row object can be reopened for another tier.
 */
#include "screens/menu/rewards/MenuRewardGrant.h"
#include "screens/menu/PopupParts.h"
#include "screens/menu/starpass/UIStarPassCellViewItemPanel.h"

#include <string>

#include <nlohmann/json.hpp>

#include "data/manager/DataManager.h"
#include "data/tables/UnifiedRewardData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "play/reward/RewardItem.h"
#include "screens/menu/starpass/UIStarPassPopupPanel.h"

namespace Trelix6 {

namespace {

// These three helpers do nothing when the reference is empty, so callers need no null checks.
void SetColor(const engine::WeakRef<engine::Image>& image, engine::Color color) {
    if (engine::Image* i = image.get()) i->setColor(color);
}

void SetInteractable(const engine::WeakRef<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->setInteractable(on);
}

void PlayState(const engine::WeakRef<engine::Animator>& animator, const char* state) {
    if (engine::Animator* a = animator.get()) a->play(state);
}

}  // namespace

void UIStarPassCellViewItemPanel::OnCreate() {
    engine::GameObject& root = gameObject();
    TheAnimator = engine::WeakRef<engine::Animator>(root.getComponent<engine::Animator>());
    StarBG = PopupParts::Find<engine::Image>(root, "StarBG");
    StarIcon = PopupParts::Find<engine::Image>(root, "StarBG/StarIcon");
    StarIconQuantity = PopupParts::Find<engine::Text>(root, "StarBG/StarIconQuantity");
    FreeBG = PopupParts::Find<engine::Image>(root, "FreeBG");
    FreeGetAnimator = PopupParts::Find<engine::Animator>(root, "FreeBG");
    FreeIcon = PopupParts::Find<engine::Image>(root, "FreeBG/FreeIcon");
    FreeQuantity = PopupParts::Find<engine::Text>(root, "FreeBG/FreeQuantity");
    FreeGetBtn = PopupParts::Find<engine::Button>(root, "FreeBG/FreeGetBtn");
    VIPBG = PopupParts::Find<engine::Image>(root, "VIPBG");
    VIPGetAnimator = PopupParts::Find<engine::Animator>(root, "VIPBG");
    VIPIcon = PopupParts::Find<engine::Image>(root, "VIPBG/VIPIcon");
    VIPQuantity = PopupParts::Find<engine::Text>(root, "VIPBG/VIPQuantity");
    VIPGetBtn = PopupParts::Find<engine::Button>(root, "VIPBG/VIPGetBtn");
    // Both sides share one handler, told apart by the captured isVip flag.
    for (bool isVip : {true, false})
        if (engine::Button* b = (isVip ? VIPGetBtn : FreeGetBtn).get()) {
            // Clearing first keeps a repeated OnCreate from stacking listeners, which would send
            // one click to the handler twice.
            b->onClick().removeAllListeners();
            // The weak reference turns a click that outlives the panel into a no-op.
            b->onClick().addListener([self = engine::WeakRef<UIStarPassCellViewItemPanel>(this), isVip] {
                if (UIStarPassCellViewItemPanel* p = self.get()) p->OnClickItemGetBtn(isVip);
            });
        }
    UICellViewPanel::OnCreate();
}

// Flips the list index so that the last row is tier 0: with 30 tiers, index 0 gives 29 and index
// 29 gives 0. Without a popup the count is 0 and the result is negative.
std::int32_t UIStarPassCellViewItemPanel::InvertDataIndex() const {
    const std::int32_t tiers = TheUIStarPassPopupPanel ? TheUIStarPassPopupPanel->TierCount() : 0;
    return tiers - 1 - dataIndex_;
}

void UIStarPassCellViewItemPanel::Open(UIStarPassPopupPanel* popup, std::int32_t dataIndex) {
    UICellViewPanel::Open();
    TheUIStarPassPopupPanel = popup;
    dataIndex_ = dataIndex;
    // The popup and index must be stored before this, because InvertDataIndex reads both members.
    const std::int32_t tier = InvertDataIndex();
    gameObject().setName("Tier[" + std::to_string(tier) + "]");
    if (popup) {
        // Alternates two color sets between neighboring tiers. The sign is dropped first, since a
        // negative tier would turn into a huge array index.
        const std::size_t parity = static_cast<std::size_t>(tier < 0 ? -tier : tier) % 2;
        SetColor(StarBG, popup->StarBGColors[parity]);
        SetColor(VIPBG, popup->VIPBGColors[parity]);
        SetColor(FreeBG, popup->FreeBGColors[parity]);
    }
    // Next frame, once the list has placed the row.
    engine::Engine::get().delayRealtimeCall(
        0.0f,
        [self = engine::WeakRef<UIStarPassCellViewItemPanel>(this)] {
            if (UIStarPassCellViewItemPanel* p = self.get()) p->UpdateItem();
        },
        life());
}

// Reopens the row with its stored index, so the visible state follows a frame later through the
// delayed UpdateItem. The popup is looked up among the parents only if Open has not supplied it.
void UIStarPassCellViewItemPanel::RefreshCellView() {
    UICellViewPanel::RefreshCellView();
    if (!TheUIStarPassPopupPanel) TheUIStarPassPopupPanel = gameObject().getComponentInParent<UIStarPassPopupPanel>();
    Open(TheUIStarPassPopupPanel, dataIndex_);
}

void UIStarPassCellViewItemPanel::UpdateItem() {
    // Both buttons start disabled; only a reached, unclaimed side is enabled again below.
    SetInteractable(VIPGetBtn, false);
    SetInteractable(FreeGetBtn, false);
    const std::int32_t tier = InvertDataIndex();
    // Tiers count from zero, so with 3 reached tiers, tiers 0, 1 and 2 pass.
    if (tier < UIStarPassPopupPanel::ReachedTiers()) {
        const float opened = TheUIStarPassPopupPanel ? TheUIStarPassPopupPanel->OpenedTime : 0.0f;
        // Within this window after the popup opens, the row plays the available state; later
        // updates, such as one after scrolling or a claim, use the direct state instead.
        const bool justOpened = engine::Time::time() - opened <= kAvailableAnimWindow;
        PlayState(TheAnimator, justOpened ? kHashAvailable : kHashAvailableDirect);
        for (bool isVip : {true, false}) {
            const auto& animator = isVip ? VIPGetAnimator : FreeGetAnimator;
            if (UIStarPassPopupPanel::IsClaimed(tier, isVip)) {
                // The lambda copies the weak reference, so it does not depend on the loop variable
                // when it runs later.
                engine::Engine::get().delayRealtimeCall(
                    0.0f, [animator] { PlayState(animator, kHashObtain); }, life());
            } else {
                // A reused row may still show another tier's claim.
                PlayState(animator, kHashDefault);
                SetInteractable(isVip ? VIPGetBtn : FreeGetBtn, true);
            }
        }
    } else {
        PlayState(TheAnimator, kHashUnavailable);
        PlayState(VIPGetAnimator, kHashDisable);
        PlayState(FreeGetAnimator, kHashDisable);
    }
    // The requirement grows by a fixed step per tier: tier 0 shows one step, tier 4 shows five.
    if (engine::Text* t = StarIconQuantity.get())
        t->setText(std::to_string((tier + 1) * UIStarPassPopupPanel::kStarPassEachBreakCount));
    ShowReward(true);
    ShowReward(false);
}

void UIStarPassCellViewItemPanel::ShowReward(bool isVip) {
    const UnifiedRewardData* row = UIStarPassPopupPanel::RewardRow(InvertDataIndex(), isVip);
    // A tier without a reward on this side offers no claim there.
    if (engine::Image* bg = (isVip ? VIPBG : FreeBG).get()) bg->gameObject().setActive(row != nullptr);
    if (!row || !row->CustomDataHashtable || !row->CustomDataHashtable->is_object() ||
        row->CustomDataHashtable->empty())
        return;
    // Only the first entry of the reward object is displayed; its key picks the icon and its value
    // the quantity.
    const auto first = row->CustomDataHashtable->begin();
    const std::string& key = first.key();
    std::string sprite;
    // The match is on a substring, and gold is tested first, so a key containing both markers
    // shows the gold icon.
    if (key.find(RewardItem::kGoldKey) != std::string::npos)
        sprite = kGoldOneIconSprite;
    else if (key.find(RewardItem::kItemKeyPrefix) != std::string::npos)
        sprite = MenuRewardGrant::ItemSprite(key);
    else
        return;
    if (engine::Image* icon = (isVip ? VIPIcon : FreeIcon).get()) icon->setStyleId(sprite);
    // Numbers are printed as whole values, so 2.5 reads 2; any other value appears as its JSON
    // text.
    if (engine::Text* quantity = (isVip ? VIPQuantity : FreeQuantity).get())
        quantity->setText(first->is_number() ? std::to_string(first->get<std::int64_t>()) : first->dump());
}

void UIStarPassCellViewItemPanel::OnClickItemGetBtn(bool isVip) {
    if (!TheUIStarPassPopupPanel) return;
    TheUIStarPassPopupPanel->ClaimTier(InvertDataIndex(), isVip);
    // Runs after the claim so that the row rereads the popup's claim state, whether or not the
    // claim changed it.
    UpdateItem();
}

void UIStarPassCellViewItemPanel::Show() {
    gameObject().setActive(true);
}

void UIStarPassCellViewItemPanel::Hide() {
    gameObject().setActive(false);
}

}  // namespace Trelix6
