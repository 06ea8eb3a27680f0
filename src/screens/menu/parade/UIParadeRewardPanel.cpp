/*
 * Runs a popup where daily rewards are claimed one after another along a spline, with a character
 * walking from the last claimed spot to the next. The saved ParadeRewardDay ties it together: the
 * count of claimed steps, hence the index of the one to claim now. OnCreate binds the widgets and
 * lays out the path, and needs SplineNormT filled beforehand; Open refreshes the slots and starts
 * countdown, ad check and walk. A press goes through OnClickItemGetBtn, perhaps via an ad, to
 * OnReadyReward, which advances the saved day before redrawing. Close stops the routines and
 * undoes the locks.
 */
#include "screens/menu/PopupParts.h"
#include "screens/menu/parade/UIParadeRewardPanel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/tables/UnifiedRewardCategory.h"
#include "data/tables/UnifiedRewardData.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SplinePath.h"
#include "engine/ui/Text.h"
#include "framework/localization/CompositeFormat.h"
#include "framework/sound/SoundManager.h"
#include "play/core/Constant.h"
#include "play/reward/RewardItem.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/rewards/MenuRewardGrant.h"

namespace Trelix6 {

namespace {

constexpr float kPathDotSpacing = 34.0f;  // canvas units between the path's dots
constexpr float kPathDotSize = 16.0f;
constexpr float kCharacterLift = 70.0f;  // the character stands on top of its slot

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

void SetInteractable(const engine::WeakRef<engine::Button>& button, bool on) {
    if (engine::Button* b = button.get()) b->setInteractable(on);
}

void Trigger(const engine::WeakRef<engine::Animator>& animator, const char* trigger) {
    if (engine::Animator* a = animator.get()) a->setTrigger(trigger);
}

}  // namespace

// ---- data ---------------------------------------------------------------------------------

const UnifiedRewardData* UIParadeRewardPanel::Step(std::int32_t index) const {
    // Two lookups: the step number picks an entry of the parade index list, and that entry is the
    // row number in the whole reward table. Null covers missing data and also a day past the last
    // step, which is the normal state once the track is finished. The row still belongs to the
    // table.
    if (index < 0 || index >= StepCount() || !DataManager::HasInstance()) return nullptr;
    const auto& rows = DataManager::Instance().RawUnifiedRewardDataCollection()->DataArray;
    const std::int32_t at = _paradeDataIndices[static_cast<std::size_t>(index)];
    if (!rows || at < 0 || at >= static_cast<std::int32_t>(rows->size())) return nullptr;
    return (*rows)[static_cast<std::size_t>(at)].get();
}

// Counts claimed steps: 0 means none yet, 3 means steps 0 to 2 are done and step 3 is next.
// Without a loaded record it also reads as 0.
std::int32_t UIParadeRewardPanel::ParadeRewardDay() {
    if (!UserData::HasInstance()) return 0;
    const auto& record = UserData::Instance().ThePackedUserData();
    return record && record->ThePackedServiceData ? record->ThePackedServiceData->ParadeRewardDay : 0;
}

// Position 1 is the start of the track and 0 its end. The lead holds the view still at the start
// and the factor makes it arrive before the character does: t = 0.1 gives 0.13 - 0.2, clamped to
// 0, so 1; t = 0.5 gives 0.65 - 0.2 = 0.45, so 0.55; from about t = 0.92 the result stays 0.
float UIParadeRewardPanel::ScrollPositionFor(float t) {
    return 1.0f - Clamp01(Clamp01(t) * kScrollFactor - kScrollLead);
}

std::string UIParadeRewardPanel::FormatTimeLeft(std::int64_t s) {
    using Net::Orvane::Localization::CompositeFormat;
    // Minutes and seconds are reduced to 0..59 while hours are not wrapped: 3725 seconds give 1, 2
    // and 5, shown as 01:02:05.
    return CompositeFormat::Text(kTimeLeftFormat,
                                 {std::int64_t{s / 3600}, std::int64_t{(s / 60) % 60}, std::int64_t{s % 60}});
}

// The index counts spots, not steps, so step k is asked for as k + 1. An index outside the list
// takes the nearest end, which keeps the character on the last spot when the track is finished.
float UIParadeRewardPanel::SpotT(std::int32_t index) const {
    if (SplineNormT.empty()) return 0.0f;
    const std::size_t at =
        static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(SplineNormT.size()) - 1));
    return SplineNormT[at];
}

// ---- creation and opening -----------------------------------------------------------------

void UIParadeRewardPanel::OnCreate() {
    engine::GameObject& root = gameObject();
    CloseBtn = PopupParts::Find<engine::Button>(root, "Window/CloseBtn");
    GoldQuantity = PopupParts::Find<engine::Text>(root, "Window/Info/GoldChip/GoldQuantity");
    TimeLeftText = PopupParts::Find<engine::Text>(root, "Window/Info/TimeChip/TimeLeftText");
    // Despite its name this field holds the root's CanvasGroup, the one SetInputOn switches.
    TheGraphicRaycaster = engine::WeakRef<engine::CanvasGroup>(root.getComponent<engine::CanvasGroup>());
    TheScrollRect = PopupParts::Find<engine::ScrollRect>(root, "Window/Body/TheScrollRect");
    TheSpline = PopupParts::Find<engine::SplinePath>(root, "Window/Body/TheScrollRect/Content/TheSpline");
    TheSkeletonGraphic =
        PopupParts::Find<engine::SkeletonAnimation>(root, "Window/Body/TheScrollRect/Content/CharRoot/TheSkeletonGraphic");
    charRoot_ = engine::WeakRef<engine::GameObject>(root.find("Window/Body/TheScrollRect/Content/CharRoot"));

    // The index list is copied into the panel. If the table or its parade entry is missing the
    // list stays empty, StepCount is 0 and no step can be claimed.
    _paradeDataIndices.clear();
    if (DataManager::HasInstance())
        if (const auto& table = DataManager::Instance().RawUnifiedRewardDataCollection();
            table && table->DataIndicesDict)
            if (const auto* list = table->DataIndicesDict->find(UnifiedRewardCategory::Parade); list && *list)
                _paradeDataIndices = **list;

    TheItemAssets.clear();
    // Slots are found by counting up until an index is missing, so their numbers must run from 0
    // without a gap; slots after a gap would not be bound.
    for (std::int32_t i = 0;; ++i) {
        engine::GameObject* slot = root.find("Window/Body/TheScrollRect/Content/Slots/Slot[" + std::to_string(i) + "]");
        if (!slot) break;
        ItemAsset asset;
        asset.ListRootAnim = engine::WeakRef<engine::Animator>(slot->getComponent<engine::Animator>());
        asset.ListAnim = PopupParts::Find<engine::Animator>(*slot, "Marker");
        asset.GetBtn = PopupParts::Find<engine::Button>(*slot, "Marker/GetBtn");
        asset.QuantityText = PopupParts::Find<engine::Text>(*slot, "Marker/QuantityText");
        TheItemAssets.push_back(asset);
    }
    // Seven steps need seven slots and eight spots, because the first spot is the start. A
    // mismatch is logged and the panel carries on, since Step checks its index and SpotT clamps
    // it.
    if (static_cast<std::int32_t>(TheItemAssets.size()) != StepCount() ||
        SplineNormT.size() != TheItemAssets.size() + 1)
        engine::Log::error("UIParadeRewardPanel: " + std::to_string(TheItemAssets.size()) + " slots and " +
                           std::to_string(SplineNormT.size()) + " spots for " + std::to_string(StepCount()) + " steps");

    // The listeners hold a weak reference, so a click that arrives after the panel is gone does
    // nothing.
    engine::WeakRef<UIParadeRewardPanel> self(this);
    if (engine::Button* b = CloseBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (UIParadeRewardPanel* p = self.get()) p->OnClickCloseBtn();
        });
    }
    for (std::size_t i = 0; i < TheItemAssets.size(); ++i)
        if (engine::Button* b = TheItemAssets[i].GetBtn.get()) {
            b->onClick().removeAllListeners();
            b->onClick().addListener([self, i] {
                if (UIParadeRewardPanel* p = self.get()) p->OnClickItemGetBtn(static_cast<std::int32_t>(i));
            });
        }
    // Needs the step list and the slots gathered above. It adds new dots at each call and removes
    // none, so it belongs to creation and not to Open.
    BuildPath();
    UIPopupPanel::OnCreate();
}

// The slots sit on their spots and dots mark the path between them; each slot shows what
// its step gives, and an ad step wears the ad mark on its button.
void UIParadeRewardPanel::BuildPath() {
    engine::SplinePath* path = TheSpline.get();
    if (!path || path->spline().empty()) return;
    const engine::BezierSpline& spline = path->spline();
    engine::GameObject& dots = path->gameObject();
    // The division is cut to a whole number and both ends of the loop count: a path of 1000 units
    // gives 29, so 30 dots from 0 to 986 units. Going through tAtDistance spaces them evenly by
    // length, which equal steps of the curve's parameter would not.
    const int count = static_cast<int>(spline.length() / kPathDotSpacing);
    for (int i = 0; i <= count; ++i) {
        const engine::Vector2 at = spline.pointAt(spline.tAtDistance(static_cast<float>(i) * kPathDotSpacing));
        engine::GameObject& dot = dots.createChild("Dot");
        engine::RectTransform& rt = engine::RectTransform::of(dot);
        rt.setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt.setSizeDelta({kPathDotSize, kPathDotSize});
        rt.setAnchoredPosition(at);
        auto& image = dot.addComponent<engine::Image>();
        image.setStyleId("panel/path.dot");
        // The dots are decoration and must not catch touches meant for the slots or the scroll
        // view.
        image.setRaycastTarget(false);
    }
    for (std::size_t i = 0; i < TheItemAssets.size(); ++i) {
        engine::Animator* frame = TheItemAssets[i].ListRootAnim.get();
        if (!frame) continue;
        // Slot i sits on spot i + 1, as spot 0 is the place where the character starts.
        if (auto* rt = frame->gameObject().getComponent<engine::RectTransform>())
            rt->setAnchoredPosition(spline.pointAt(SpotT(static_cast<std::int32_t>(i) + 1)));
        const UnifiedRewardData* step = Step(static_cast<std::int32_t>(i));
        if (!step) continue;
        const bool byAd = step->ObtainMethod == ShopType::Ad;
        if (engine::GameObject* ad = frame->gameObject().find("Marker/GetBtn/AdMark")) ad->setActive(byAd);
        if (engine::Button* get = TheItemAssets[i].GetBtn.get())
            if (auto* look = get->gameObject().getComponent<engine::Image>(); look && byAd)
                look->setStyleId("button/orange");
        const auto& bundle = step->CustomDataHashtable;
        if (!bundle || !bundle->is_object() || bundle->empty()) continue;
        // Only the first entry of the bundle supplies the icon and the number; a step without a
        // bundle keeps the look it was built with.
        const auto first = bundle->begin();
        if (engine::GameObject* icon = frame->gameObject().find("Marker/Icon"))
            if (auto* image = icon->getComponent<engine::Image>())
                image->setStyleId(first.key() == RewardItem::kGoldKey ? "icon/coin" : MenuRewardGrant::ItemSprite(first.key()));
        if (engine::Text* quantity = TheItemAssets[i].QuantityText.get()) {
            std::string text = first->is_number_integer() ? std::to_string(first->get<std::int64_t>()) : first->dump();
            // The plus sign tells that more comes with it: a first entry of 100 next to a second
            // reward reads "100+".
            if (bundle->size() > 1) text += "+";
            quantity->setText(text);
        }
    }
}

void UIParadeRewardPanel::Open() {
    UIPopupPanel::Open();
    UpdateGoldQuantity();
    PlayCharacter(kIdle, true);
    // The currency buttons lie outside this panel and are reached through the registry; they stay
    // off until Close turns them on again.
    SetCurrencyButtonsTouchable(false);
    UpdateDailyTimeStamp();
    UpdateItems(false);
    // With d steps claimed the walk begins at spot d, that of the last claimed step, and ends at
    // spot d + 1, the step to claim now. On day 0 it begins at the start.
    PrepareNMoveToCharDirector(ParadeRewardDay());
    _crtCheckAD.stop();
    _crtCheckAD = startRoutine(etorCheckAD());
}

bool UIParadeRewardPanel::Close() {
    // All four routines are stopped, including the delayed start; otherwise a walk still waiting
    // for its delay could begin after the panel closed and lock the input again.
    _crtCheckAD.stop();
    _crtDailyTimeStamp.stop();
    walk_.stop();
    walkStart_.stop();
    UIPopupPanel::Close();
    gameObject().setActive(false);
    SetCurrencyButtonsTouchable(true);
    // A walk cut short leaves nothing locked for the next opening.
    SetInputOn(true);
    SetScrollable(true);
    return true;
}

// Does nothing when the registry, the object or its raycaster is absent.
void UIParadeRewardPanel::SetCurrencyButtonsTouchable(bool on) {
    if (!services_.RegistryField) return;
    if (engine::GameObject* go = services_.RegistryField("CurrencyBtnGRaycaster"))
        if (auto* raycaster = go->getComponent<engine::GraphicRaycaster>()) raycaster->setEnabled(on);
}

void UIParadeRewardPanel::SetInputOn(bool on) {
    if (engine::CanvasGroup* group = TheGraphicRaycaster.get()) group->setInteractable(on);
}

void UIParadeRewardPanel::SetScrollable(bool on) {
    if (engine::ScrollRect* sr = TheScrollRect.get()) sr->setVertical(on);
}

void UIParadeRewardPanel::ScrollTo(float normal) {
    if (engine::ScrollRect* sr = TheScrollRect.get()) sr->setVerticalNormalizedPosition(normal);
}

void UIParadeRewardPanel::PlayCharacter(const char* animation, bool loop) {
    if (engine::SkeletonAnimation* skel = TheSkeletonGraphic.get()) skel->setAnimation(0, animation, loop);
}

// Marker triggers are sent kSlotAnimDelay after the frame's own. The animator is captured weakly,
// so a slot destroyed in the meantime is skipped.
void UIParadeRewardPanel::TriggerLater(const engine::WeakRef<engine::Animator>& animator, const char* trigger) {
    engine::Engine::get().delayCall(
        kSlotAnimDelay, [animator, trigger] { Trigger(animator, trigger); }, life());
}

void UIParadeRewardPanel::PlaceCharacter(float t) {
    // Stored before the null checks, so the walk's progress and CharacterT() stay right even when
    // there is nothing to move on screen.
    charT_ = Clamp01(t);
    engine::GameObject* root = charRoot_.get();
    engine::SplinePath* path = TheSpline.get();
    if (!root || !path) return;
    const engine::Vector2 at = path->spline().pointAt(charT_);
    engine::RectTransform::of(*root).setAnchoredPosition({at.x, at.y + kCharacterLift});
}

// ---- counters -----------------------------------------------------------------------------

void UIParadeRewardPanel::UpdateGoldQuantity() {
    const std::int64_t gold =
        UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
    if (engine::Text* t = GoldQuantity.get()) t->setText(std::to_string(gold));
}

void UIParadeRewardPanel::UpdateDailyTimeStamp() {
    // Stopping the old routine first keeps a single countdown running however often this is
    // called.
    _crtDailyTimeStamp.stop();
    _crtDailyTimeStamp = startRoutine(etorDailyTimeStamp());
}

engine::Routine UIParadeRewardPanel::etorDailyTimeStamp() {
    while (true) {
        const std::int64_t now = engine::WallClock::nowTicks();
        // Midnight is worked out anew at each tick, so the display rolls over to the next day by
        // itself while the panel is open. It is only a display and does not touch the saved day.
        const std::int64_t midnight = engine::WallClock::midnightOf(now) + engine::WallClock::kTicksPerDay;
        const std::int64_t seconds = std::max<std::int64_t>(0, (midnight - now) / engine::WallClock::kTicksPerSecond);
        if (engine::Text* t = TimeLeftText.get()) t->setText(FormatTimeLeft(seconds));
        co_await engine::WaitSeconds{1.0f};
    }
}

// The flag decides only whether the reward sound plays; the animator triggers are sent either way.
// The look of a slot follows from comparing its index with the day: with d = 2, slots 0 and 1 are
// obtained, slot 2 is current and the rest are locked. Once d reaches the slot count, no slot is
// current.
void UIParadeRewardPanel::UpdateItems(bool needAnim) {
    if (needAnim && Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UIRewardGet, 1.0f);
    const std::int32_t d = ParadeRewardDay();
    for (std::size_t n = 0; n < TheItemAssets.size(); ++n) {
        const auto i = static_cast<std::int32_t>(n);
        const ItemAsset& asset = TheItemAssets[n];
        Trigger(asset.ListRootAnim, i == d ? kHashIdleCurrent : kHashIdle);
        if (i < d) {
            SetInteractable(asset.GetBtn, false);
            TriggerLater(asset.ListAnim, kHashObtain);
        } else if (i == d) {
            // The slot looks claimable; an ad step's button is left to the ad check, which
            // wakes it once an ad can be shown.
            const UnifiedRewardData* step = Step(i);
            if (!step || step->ObtainMethod != ShopType::Ad) SetInteractable(asset.GetBtn, true);
            TriggerLater(asset.ListAnim, kHashDefault);
        } else {
            SetInteractable(asset.GetBtn, false);
            TriggerLater(asset.ListAnim, kHashLock);
        }
    }
}

engine::Routine UIParadeRewardPanel::etorCheckAD() {
    while (true) {
        // The day is read again each frame, so after a claim the check moves on to the next step
        // by itself. Steps that need no ad are left alone here, as UpdateItems has already set
        // their button.
        const std::int32_t d = ParadeRewardDay();
        const UnifiedRewardData* step = Step(d);
        if (step && step->ObtainMethod == ShopType::Ad && d < static_cast<std::int32_t>(TheItemAssets.size())) {
            const ItemAsset& asset = TheItemAssets[static_cast<std::size_t>(d)];
            if (services_.IsRewardedShowable && services_.IsRewardedShowable()) {
                SetInteractable(asset.GetBtn, true);
            } else {
                SetInteractable(asset.GetBtn, false);
                TriggerLater(asset.ListAnim, kHashDefault);
            }
        }
        co_await engine::NextFrame{};
    }
}

// ---- the walk -----------------------------------------------------------------------------

void UIParadeRewardPanel::PrepareNMoveToCharDirector(std::int32_t beginIdx) {
    // Scrolling is locked from here until the end of the walk, so that a drag can't fight the
    // scripted scroll.
    SetScrollable(false);
    const float t = SpotT(beginIdx);
    PlaceCharacter(t);
    ScrollTo(ScrollPositionFor(t));
    PlayCharacter(kIdle, true);
    walkStart_.stop();
    // The lambda captures nothing and takes its values as parameters on purpose: parameters are
    // copied into the coroutine's frame, while captures live in the temporary lambda, which is
    // gone by the time the wait ends.
    walkStart_ = startRoutine([](UIParadeRewardPanel* self, std::int32_t begin) -> engine::Routine {
        co_await engine::WaitSeconds{kWalkStartDelay};
        self->MoveToCharDirector(begin, {});
    }(this, beginIdx));
}

// Replaces a walk in progress. The callback is the last thing the routine does, so a walk that is
// stopped early doesn't call it.
void UIParadeRewardPanel::MoveToCharDirector(std::int32_t beginIdx, std::function<void()> onCompleteAction) {
    walk_.stop();
    walk_ = startRoutine(etorMoveToChar(beginIdx, std::move(onCompleteAction)));
}

engine::Routine UIParadeRewardPanel::etorMoveToChar(std::int32_t beginIdx, std::function<void()> onCompleteAction) {
    SetInputOn(false);
    PlayCharacter(kRun, true);
    const float tb = SpotT(beginIdx);
    // After the last step there is no further spot, so start and end are the same and the walk
    // loop is skipped. With 8 spots, beginIdx 7 stays where it is.
    const bool hasNext = beginIdx + 1 >= 0 && beginIdx + 1 < static_cast<std::int32_t>(SplineNormT.size());
    const float te = hasNext ? SpotT(beginIdx + 1) : tb;
    const float sb = 1.0f - ScrollPositionFor(tb);
    const float se = 1.0f - ScrollPositionFor(te);
    engine::SplinePath* path = TheSpline.get();
    // Along the path at a steady pace, whatever the curve's parameter does.
    while (path && charT_ < te) {
        const float before = charT_;
        // The distance for one frame is 600 canvas units per second times the frame time, about 10
        // units at 60 frames per second. The walk goes on from charT_, not from tb, so the
        // character must have been placed beforehand.
        const float next = path->spline().advance(charT_, kWalkSpeed * kUnitsPerWorldUnit * engine::Time::deltaTime());
        // Ends exactly on the target instead of overshooting it. A move that makes no progress
        // also jumps to the end, so the loop can't run forever with the input locked.
        if (next >= te || next <= before) {
            PlaceCharacter(te);
            break;
        }
        const engine::Vector2 from = path->spline().pointAt(before), to = path->spline().pointAt(next);
        PlaceCharacter(next);
        // Only the sign changes with the direction of travel; the absolute value keeps the
        // skeleton's size.
        if (engine::SkeletonAnimation* skel = TheSkeletonGraphic.get())
            skel->scaleX = (to.x - from.x > 0.0f ? 1.0f : -1.0f) * std::fabs(skel->scaleX);
        co_await engine::NextFrame{};
        // The spline is fetched again after the wait, as it may have been destroyed during the
        // frame.
        path = TheSpline.get();
    }
    if (!path) PlaceCharacter(te);
    // At rest the character takes the facing used for walking left, whichever way it came.
    if (engine::SkeletonAnimation* skel = TheSkeletonGraphic.get()) skel->scaleX = -std::fabs(skel->scaleX);
    PlayCharacter(kIdle, true);
    // Without a curve from the services the scroll is linear.
    const auto curve = [this](float e) { return services_.CommonCurve ? services_.CommonCurve(e) : e; };
    for (float elapsed = 0.0f; elapsed < kScrollSeconds; elapsed += engine::Time::deltaTime()) {
        const float e = elapsed / kScrollSeconds;
        // Runs from the begin position to the end position. From t = 0.3 to t = 0.5 that is 0.81
        // to 0.55, so 0.68 when the eased value is one half. The clamp keeps a curve that
        // overshoots within these two ends.
        ScrollTo((1.0f - sb) + Clamp01(curve(e)) * ((1.0f - se) - (1.0f - sb)));
        co_await engine::NextFrame{};
    }
    // The loop ends before e reaches 1, so the exact end position is set here.
    ScrollTo(1.0f - se);
    SetScrollable(true);
    SetInputOn(true);
    if (onCompleteAction) onCompleteAction();
}

// ---- claims -------------------------------------------------------------------------------

void UIParadeRewardPanel::OnClickItemGetBtn(std::int32_t index) {
    const std::int32_t d = ParadeRewardDay();
    const UnifiedRewardData* step = Step(d);
    // Compared with the saved day rather than the button's state, so a press on an outdated slot
    // gives nothing.
    if (index != d || d >= StepCount() || !step) {
        engine::Log::info("UIParadeRewardPanel: step " + std::to_string(index) + " is not the one to claim");
        return;
    }
    // Shared by the free and the ad route. It may run long after the press, hence the weak
    // reference and the day kept by value; if the day differs by then, nothing is granted.
    const auto claim = [self = engine::WeakRef<UIParadeRewardPanel>(this), d](bool byAd) {
        UIParadeRewardPanel* p = self.get();
        // The day may have moved on while the ad played.
        if (!p || ParadeRewardDay() != d) return;
        if (p->services_.LogEventService) {
            p->services_.LogEventService("GetParade", std::to_string(d));
            if (byAd) p->services_.LogEventService("Etc", "free_parade");
        }
        // The spot of step d has index d + 1, so the character is put on the step just claimed and
        // then walks to the one after it.
        p->PrepareNMoveToCharDirector(d + 1);
        p->OnReadyReward(d, true);
    };
    if (step->ObtainMethod == ShopType::Ad) {
        if (services_.ShowRewarded) services_.ShowRewarded([] {}, [claim] { claim(true); }, {});
        return;
    }
    claim(false);
}

// The number is the step being claimed now, whatever its name suggests; the step after it is what
// gets saved as the new day. Without a user record nothing is granted or changed.
void UIParadeRewardPanel::OnReadyReward(std::int32_t nextRewardInt, bool needRewardDirector) {
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    const auto& record = user.ThePackedUserData();
    if (!record || !record->ThePackedServiceData) return;
    // Read first, as the point from which the rewards fly; the zero vector stands in when the
    // service is not set.
    const engine::Vector3 from = services_.LastSelectedPosition ? services_.LastSelectedPosition() : engine::Vector3{};
    record->ThePackedServiceData->ParadeRewardDay = nextRewardInt + 1;
    const UnifiedRewardData* step = Step(nextRewardInt);
    const auto granted = MenuRewardGrant::Give(user, step ? step->CustomDataHashtable.get() : nullptr);
    if (needRewardDirector) {
        engine::Vector3 target{};
        if (engine::Text* gold = GoldQuantity.get()) target = gold->gameObject().transform().position();
        MenuRewardGrant::FlyIn(UIMainMenuPanel::Instance(), granted, from, target);
    }
    user.PropertyChanged();
    if (services_.LogEvent) services_.LogEvent("Service_GetParade", "Number", std::to_string(nextRewardInt));
    // Has to follow the change of the saved day, which it reads back to pick the current slot;
    // likewise the gold is shown only after the grant.
    UpdateItems(true);
    UpdateGoldQuantity();
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->UpdateParadeReward();
}

}  // namespace Trelix6
