/*
 * Runs the star pass pop-up from opening to claim. Open puts the scroll and the character at the
 * bottom, then a delayed call loads the list and starts etorClimb, which moves both up to the
 * result of ClimbTargetFor. The climb writes the scroll position and _charOffsetY; lateUpdate
 * turns them into the ladder's shift and the character's place. _charDirectorState is 1 from Open
 * until the climb ends and holds PointAtWaitingTier back meanwhile. ClaimTier checks a tier
 * against the user record and the reward tables, marks it claimed, grants it and refreshes the
 * counters.
 */
#include "screens/menu/starpass/UIStarPassPopupPanel.h"

#include <algorithm>
#include <cmath>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/tables/UnifiedRewardCategory.h"
#include "data/tables/UnifiedRewardData.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/randomize/Selector.h"
#include "framework/randomize/SelectorExt.h"
#include "framework/sound/SoundManager.h"
#include "play/core/Constant.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/rewards/MenuRewardGrant.h"
#include "screens/menu/starpass/UIStarPassCellViewItemPanel.h"

namespace Trelix6 {

namespace {

// A missing object or component is logged and gives an empty WeakRef instead of stopping creation,
// so the methods below test get() before they use a widget.
template <class T>
engine::WeakRef<T> Part(engine::GameObject& root, std::string_view path) {
    engine::GameObject* go = root.find(path);
    T* part = go ? go->getComponent<T>() : nullptr;
    if (!part) engine::Log::error("UIStarPassPopupPanel: no " + std::string(path));
    return engine::WeakRef<T>(part);
}

// Points into the loaded table and is not a copy. Null covers no manager, no table and no entry
// for the category.
const std::vector<std::int32_t>* TierIndices(UnifiedRewardCategory category) {
    if (!DataManager::HasInstance()) return nullptr;
    const auto& table = DataManager::Instance().RawUnifiedRewardDataCollection();
    if (!table || !table->DataIndicesDict) return nullptr;
    const auto* list = table->DataIndicesDict->find(category);
    return list && *list ? &**list : nullptr;
}

// Has two levels of absence: a null pointer means there is no user record, an empty optional means
// the record has no list for this side yet, and ClaimTier then creates one. The pointer reaches
// into the live record, so a write through it changes the user's data.
std::optional<std::vector<std::int32_t>>* Claims(bool isVip) {
    if (!UserData::HasInstance()) return nullptr;
    const auto& record = UserData::Instance().ThePackedUserData();
    if (!record || !record->ThePackedUserPersonalData) return nullptr;
    auto& personal = *record->ThePackedUserPersonalData;
    return isVip ? &personal.StarPassVIPObtains : &personal.StarPassFreeObtains;
}

float Height(const std::array<engine::Vector3, 4>& corners) {
    return corners[1].y - corners[0].y;
}

}  // namespace

// ---- data ---------------------------------------------------------------------------------

std::int32_t UIStarPassPopupPanel::StarCount() {
    if (!UserData::HasInstance()) return 0;
    // The star counter as a 32-bit number; a negative count reaches nothing.
    const std::int64_t stars = UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Star);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stars, 0, INT32_MAX));
}

// Goes through two tables: the tier picks an entry in its category's index list, and that entry is
// a position in DataArray. If entry 3 of the list holds 17, tier 3 is DataArray[17]. Either step
// out of range gives null, so callers may ask for tiers past the table's end.
const UnifiedRewardData* UIStarPassPopupPanel::RewardRow(std::int32_t tier, bool isVip) {
    const auto* indices = TierIndices(isVip ? UnifiedRewardCategory::StarPassSub : UnifiedRewardCategory::StarPass);
    if (!indices || tier < 0 || tier >= static_cast<std::int32_t>(indices->size())) return nullptr;
    const auto& rows = DataManager::Instance().RawUnifiedRewardDataCollection()->DataArray;
    const std::int32_t at = (*indices)[static_cast<std::size_t>(tier)];
    if (!rows || at < 0 || at >= static_cast<std::int32_t>(rows->size())) return nullptr;
    return (*rows)[static_cast<std::size_t>(at)].get();
}

bool UIStarPassPopupPanel::IsClaimed(std::int32_t tier, bool isVip) {
    const auto* claims = Claims(isVip);
    if (!claims || !*claims) return false;
    return std::find((*claims)->begin(), (*claims)->end(), tier) != (*claims)->end();
}

UIStarPassPopupPanel::ClimbTarget UIStarPassPopupPanel::ClimbTargetFor(std::int32_t reached, float viewHeight,
                                                                       float contentHeight) {
    ClimbTarget target;
    const float row = kRowHeight;
    target.CharOffset = row * static_cast<float>(reached);
    const float scrollRange = contentHeight - viewHeight;
    // Content that fits in the view has nothing to scroll (and no range to divide by).
    if (reached <= 0 || scrollRange <= 0.0f) return target;
    // f is where the view's centre goes, from the content's bottom: the view's top at the
    // highest tier reached, kept inside the content. The scroll position is the view's
    // bottom over the range; f over the range alone would overshoot and hide the lowest
    // tiers (or land past the end when the content is less than two views tall).
    const float half = viewHeight * 0.5f;
    // With 10 tiers reached, a view of 600 and content of 2400, g is 1200 - 300 = 900, f stays 900
    // and Normal is (900 - 300) / 1800 = 0.333: the view spans 600 to 1200, its top on the tenth
    // tier. With 3 reached, g is 60, f is raised to 300 and Normal is 0.
    const float g = row * static_cast<float>(reached) - half;
    const float f = g < half ? half : std::min(g, contentHeight - half);
    target.Normal = std::clamp((f - half) / scrollRange, 0.0f, 1.0f);
    return target;
}

// ---- creation and opening -----------------------------------------------------------------

void UIStarPassPopupPanel::OnCreate() {
    engine::GameObject& root = gameObject();
    CloseBtn = Part<engine::Button>(root, "Window/CloseBtn");
    LadderRawImage = Part<engine::Image>(root, "Window/Body/LadderMask/LadderRawImage");
    // Despite its name this holds the root's CanvasGroup, which SetInputOn switches.
    TheGraphicRaycaster = engine::WeakRef<engine::CanvasGroup>(root.getComponent<engine::CanvasGroup>());
    TheSkeletonGraphic = Part<engine::SkeletonAnimation>(root, "Window/Body/CharMask/CharRoot/TheSkeletonGraphic");
    charRoot_ = engine::WeakRef<engine::GameObject>(root.find("Window/Body/CharMask/CharRoot"));
    TheScroller = Part<engine::RecyclingListView>(root, "Window/Body/TheScroller");
    MyStarQuantity = Part<engine::Text>(root, "Window/Currencies/StarChip/MyStarQuantity");
    MyGoldQuantity = Part<engine::Text>(root, "Window/Currencies/GoldChip/MyGoldQuantity");

    if (engine::Button* b = CloseBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self = engine::WeakRef<UIStarPassPopupPanel>(this)] {
            if (UIStarPassPopupPanel* p = self.get()) p->OnClickCloseBtn();
        });
    }
    // Filled before the list gets its data source, because rowCount answers with this vector's
    // size. The count comes from the StarPass category alone, so a tier without a StarPassSub row
    // still gets a list row.
    StarPassDataIndices.clear();
    if (const auto* indices = TierIndices(UnifiedRewardCategory::StarPass)) StarPassDataIndices = *indices;
    if (engine::RecyclingListView* list = TheScroller.get()) {
        list->setDataSource(this);
        list->onSnapped().addListener([list = TheScroller](int) {
            if (engine::RecyclingListView* l = list.get())
                if (engine::ScrollRect* sr = l->scrollRect()) sr->setInertia(true);
        });
    }
    // The ladder tiles at its own size: its window shows as many tiles as fit its height.
    if (engine::Image* ladder = LadderRawImage.get())
        if (auto* rt = ladder->gameObject().getComponent<engine::RectTransform>())
            _uvRect.height = rt->size().y / ladderTileHeight_;
    // Must equal kRowHeight: rowHeight hands this value to the list, while the climb multiplies by
    // kRowHeight, so a different one would stop the character off the tier edges.
    _itemTemplateHeight = kRowHeight;
    UIPopupPanel::OnCreate();
}

void UIStarPassPopupPanel::Open() {
    UIPopupPanel::Open();
    ShowSelectedBall();
    SetCurrencyButtonsTouchable(false);
    UpdateItems(false);
    if (engine::RecyclingListView* list = TheScroller.get())
        if (engine::ScrollRect* sr = list->scrollRect()) sr->setVerticalNormalizedPosition(0.0f);
    // UpdateItems has just set the final height; the zero has to come after it so that the climb
    // starts from the bottom.
    _charOffsetY = 0.0f;
    _charDirectorState = 1;
    UpdateGoldQuantity();
    // The reload comes before PrepareNMoveToCharDirector, which measures the content's height to
    // work out the scroll target. The weak reference covers a pop-up destroyed before the call
    // runs.
    engine::Engine::get().delayRealtimeCall(
        0.0f,
        [self = engine::WeakRef<UIStarPassPopupPanel>(this)] {
            UIStarPassPopupPanel* p = self.get();
            if (!p) return;
            if (engine::RecyclingListView* list = p->TheScroller.get()) list->reloadData(1.0f);
            p->PrepareNMoveToCharDirector();
        },
        life());
}

bool UIStarPassPopupPanel::Close() {
    // Stopped first, or the routine could go on moving the list and the character of a closed
    // pop-up. Input that the climb switched off then stays off until the climb of the next opening
    // finishes.
    climb_.stop();
    UIPopupPanel::Close();
    gameObject().setActive(false);
    SetCurrencyButtonsTouchable(true);
    return true;
}

void UIStarPassPopupPanel::ShowSelectedBall() {
    engine::SkeletonAnimation* skel = TheSkeletonGraphic.get();
    if (!skel) return;
    std::string skin;
    if (UserData::HasInstance() && DataManager::HasInstance())
        if (const auto& record = UserData::Instance().ThePackedUserData(); record && record->ThePackedUserPersonalData)
            if (const auto& id = record->ThePackedUserPersonalData->SelectedBallID; id)
                if (const auto& balls = DataManager::Instance().RawBallDataCollection(); balls)
                    if (const auto* row = balls->DataDict.find(*id); row && *row && (*row)->SpineSkin)
                        skin = *(*row)->SpineSkin;
    skel->setSkin(skin.empty() ? "001" : skin);
    skel->scaleX = 1.0f;
    skel->scaleY = 1.0f;
    PlayCharacter(kIdle, true, 1.0f);
}

// Open passes false and Close passes true, so a path that hides the pop-up without Close would
// leave the currency buttons dead.
void UIStarPassPopupPanel::SetCurrencyButtonsTouchable(bool on) {
    if (!context_.Services.RegistryField) return;
    if (engine::GameObject* go = context_.Services.RegistryField("CurrencyBtnGRaycaster"))
        if (auto* raycaster = go->getComponent<engine::GraphicRaycaster>()) raycaster->setEnabled(on);
}

void UIStarPassPopupPanel::SetInputOn(bool on) {
    if (engine::CanvasGroup* group = TheGraphicRaycaster.get()) group->setInteractable(on);
}

// The speed stays on the skeleton for later animations too. ClaimTier and PointAtWaitingTier set
// theirs directly, so after a climb they run at the 1.0 that etorClimb restores with its last
// PlayCharacter call.
void UIStarPassPopupPanel::PlayCharacter(const char* animation, bool loop, float speed) {
    if (engine::SkeletonAnimation* skel = TheSkeletonGraphic.get()) {
        skel->setAnimation(0, animation, loop);
        skel->timeScale = speed;
    }
}

// ---- counters -----------------------------------------------------------------------------

void UIStarPassPopupPanel::UpdateItems(bool needAnim) {
    const std::int32_t stars = StarCount();
    if (engine::Text* t = MyStarQuantity.get()) t->setText(std::to_string(stars));
    // Integer division drops the stars collected toward the next tier: 65 stars give 65 / 30 = 2
    // tiers and an offset of 240.
    _charOffsetY = kRowHeight * static_cast<float>(stars / kStarPassEachBreakCount);
    UpdateGoldQuantity();
    if (needAnim && Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UIRewardGet, 1.0f);
}

void UIStarPassPopupPanel::UpdateGoldQuantity() {
    const std::int64_t gold =
        UserData::HasInstance() ? UserData::Instance().GetCurrencyQuantity(UnifiedInventoryCurrencyType::Gold) : 0;
    if (engine::Text* t = MyGoldQuantity.get()) t->setText(std::to_string(gold));
}

// ---- the climb ----------------------------------------------------------------------------

void UIStarPassPopupPanel::PrepareNMoveToCharDirector() {
    SetInputOn(false);
    PlayCharacter(kLadderUp, true, kClimbAnimationSpeed);
    // Both stay 0 when the list has no scroll rect. ClimbTargetFor then sees no scroll range and
    // gives Normal 0, while the character still climbs.
    float viewHeight = 0.0f, contentHeight = 0.0f;
    if (engine::RecyclingListView* list = TheScroller.get())
        if (engine::ScrollRect* sr = list->scrollRect()) {
            viewHeight = Height(sr->viewport().worldCorners());
            if (engine::RectTransform* content = sr->content()) contentHeight = Height(content->worldCorners());
        }
    climb_.stop();
    climb_ = startRoutine(etorClimb(ClimbTargetFor(ReachedTiers(), viewHeight, contentHeight)));
}

engine::Routine UIStarPassPopupPanel::etorClimb(ClimbTarget target) {
    auto scroll = [this](float normal) {
        if (engine::RecyclingListView* list = TheScroller.get())
            if (engine::ScrollRect* sr = list->scrollRect()) sr->setVerticalNormalizedPosition(normal);
    };
    const auto curve = [this](float t) { return context_.Services.CommonCurve ? context_.Services.CommonCurve(t) : t; };
    float elapsed = 0.0f;
    // Progress is elapsed time over kClimbSeconds, so the length does not depend on the frame
    // rate: 0.3 s in, t is about 0.45. The first pass uses t = 0, since time is added only after
    // the wait for the next frame.
    for (float t = 0.0f; t < 1.0f; t = elapsed / kClimbSeconds) {
        const float c = curve(t);
        // The scroll is clamped and the character's offset is not: a curve value of 1.05 leaves
        // the list at its target but lifts the character 5% past its own.
        scroll(std::clamp(c, 0.0f, 1.0f) * target.Normal);
        _charOffsetY = c * target.CharOffset;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    scroll(target.Normal);
    _charOffsetY = target.CharOffset;
    PlayCharacter(kLadderIdle, true, 1.0f);
    SetInputOn(true);
    _charDirectorState = 0;
}

void UIStarPassPopupPanel::lateUpdate() {
    float normal = 0.0f;
    engine::ScrollRect* sr = nullptr;
    if (engine::RecyclingListView* list = TheScroller.get()) sr = list->scrollRect();
    if (sr) normal = sr->verticalNormalizedPosition();
    _uvRect.y = normal * kLadderScrollTiles;
    // The ladder art repeats every tile, so shifting it by the window's fraction of a tile
    // scrolls it as a tiled texture would.
    if (engine::Image* ladder = LadderRawImage.get())
        if (auto* rt = ladder->gameObject().getComponent<engine::RectTransform>()) {
            // Taking floor keeps the fraction between 0 and 1 for negative values too. At a scroll
            // of 0.33, y is 16.5, the fraction is 0.5 and the art shifts down by 30 of its 60
            // units.
            const float fraction = _uvRect.y - std::floor(_uvRect.y);
            rt->setAnchoredPosition({rt->anchoredPosition().x, -fraction * ladderTileHeight_});
        }
    if (engine::GameObject* charRoot = charRoot_.get(); charRoot && sr)
        if (engine::RectTransform* content = sr->content()) {
            const engine::Vector3 at = charRoot->transform().position();
            const float bottom = content->worldCorners()[0].y;
            charRoot->transform().setPosition({at.x, bottom + _charOffsetY - kRowHeight, at.z});
        }
    const float now = engine::Time::time();
    if (now - _lastDirectorCheckTime > kDirectorCheckSeconds) {
        if (_charDirectorState == 0) PointAtWaitingTier();
        // Reset even when the climb held the pointing back, so a check that falls within the climb
        // is skipped and the next comes a full period later.
        _lastDirectorCheckTime = now;
    }
}

void UIStarPassPopupPanel::PointAtWaitingTier() {
    engine::SkeletonAnimation* skel = TheSkeletonGraphic.get();
    if (!skel) return;
    // The side is drawn first and only that side is searched. When it has nothing waiting the
    // character idles for this round, even if the other side has a reward left.
    const bool isVip = Net::Orvane::Randomize::Selector::DiceRandom(0.5f);
    const char* prefix = isVip ? kPointVip : kPointFree;
    std::vector<std::int32_t> distances;
    const std::int32_t highest = ReachedTiers() - 1;
    // Here i is the distance below the highest reached tier, not the tier itself. With 5 tiers
    // reached and tiers 4 and 3 claimed, the first distance stored is 2, which plays the "_03"
    // animation; larger distances share it.
    for (std::int32_t tier = highest, i = 0; tier >= 0; --tier, ++i)
        if (!IsClaimed(tier, isVip) && RewardRow(tier, isVip)) distances.push_back(i);
    if (distances.empty()) {
        skel->addAnimation(0, kLadderIdle, true);
        return;
    }
    Net::Orvane::Randomize::SelectorExt::ShuffleList(distances);
    const std::int32_t d = distances.front();
    const std::string animation = std::string(prefix) + (d == 0 ? "_01" : d == 1 ? "_02" : "_03");
    skel->setAnimation(0, animation, false);
    skel->addAnimation(0, animation, false);
    skel->addAnimation(0, animation, false);
    skel->addAnimation(0, kLadderIdle, true);
}

// ---- claims -------------------------------------------------------------------------------

void UIStarPassPopupPanel::ClaimTier(std::int32_t tier, bool isVip) {
    // A button only wakes on a reached, unclaimed side, but the handler checks too: a stale
    // row or a script must not hand a tier out twice or early.
    const UnifiedRewardData* row = RewardRow(tier, isVip);
    if (!row || tier < 0 || tier >= ReachedTiers() || IsClaimed(tier, isVip) || !UserData::HasInstance()) {
        engine::Log::info("UIStarPassPopupPanel: tier " + std::to_string(tier) + (isVip ? " bonus" : " free") +
                          " cannot be claimed now");
        return;
    }
    if (engine::SkeletonAnimation* skel = TheSkeletonGraphic.get()) {
        skel->setAnimation(0, isVip ? kCatchVip : kCatchFree, false);
        skel->addAnimation(0, kLadderIdle, true);
    }
    auto* claims = Claims(isVip);
    if (!claims) return;
    if (!*claims) claims->emplace();
    (*claims)->push_back(tier);
    std::sort((*claims)->begin(), (*claims)->end());
    if (context_.Services.LogEventService)
        context_.Services.LogEventService("StarPass",
                                          std::string(isVip ? "vip" : "normal") + "_" + std::to_string(tier + 1));

    const engine::Vector3 from =
        context_.Services.LastSelectedPosition ? context_.Services.LastSelectedPosition() : engine::Vector3{};
    engine::Vector3 target{};
    if (engine::Text* gold = MyGoldQuantity.get()) target = gold->gameObject().transform().position();
    UserData& user = UserData::Instance();
    // The tier is on the claims list before the reward is given, so from here on IsClaimed refuses
    // another ClaimTier for it.
    const auto granted = MenuRewardGrant::Give(user, row->CustomDataHashtable.get());
    MenuRewardGrant::FlyIn(UIMainMenuPanel::Instance(), granted, from, target);
    user.PropertyChanged();
    UpdateItems(true);
}

// ---- the list -----------------------------------------------------------------------------

int UIStarPassPopupPanel::rowCount(engine::RecyclingListView&) {
    return TierCount();
}

float UIStarPassPopupPanel::rowHeight(engine::RecyclingListView&, int) {
    return _itemTemplateHeight;
}

engine::ListRow& UIStarPassPopupPanel::rowView(engine::RecyclingListView& view, int dataIndex) {
    // The callback must return a reference, so it cannot report failure with null. A copy that
    // lacks the panel component is destroyed and an empty row is built in its place.
    engine::ListRow& row = view.dequeueRow(kRowTemplate, [this](engine::GameObject& content) -> engine::ListRow& {
        engine::GameObject* made = context_.Instantiate ? context_.Instantiate(kRowTemplate, content) : nullptr;
        auto* panel = made ? made->getComponent<UIStarPassCellViewItemPanel>() : nullptr;
        if (panel) return *panel;
        engine::Log::error("UIStarPassPopupPanel: no tier row template; a bare row stands in");
        if (made) engine::Engine::get().destroy(*made);
        return content.createChild(kRowTemplate).addComponent<UIStarPassCellViewItemPanel>();
    });
    // Reused rows go through Open as well, since they still carry the tier they showed before.
    if (auto* panel = dynamic_cast<UIStarPassCellViewItemPanel*>(&row)) panel->Open(this, dataIndex);
    return row;
}

}  // namespace Trelix6
