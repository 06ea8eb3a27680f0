/*
 * Shows the week's rewards and hands out today's. Open fills the day cells from the reward table,
 * routing each day's amounts through two callbacks that write to the cell chosen by
 * _dispatchAssetIndex. Both buttons lead to Close, which doesn't close but starts the etorGet
 * routine: it plays the stamp, calls Grant and then dismisses the panel. The saved day index links
 * the two halves, since Open and Grant both read it through Day, and Grant moves it on.
 * _isGetAnimating guards against a second claim, and _isRewardGoldDouble carries the ad's result
 * from the click to Grant.
 */
#include "screens/menu/PopupParts.h"
#include "screens/menu/daily/UIDailyRewardPanel.h"

#include <map>

#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/helpers/AnimatorExt.h"
#include "framework/localization/LocalizeTMText.h"
#include "framework/sound/SoundManager.h"
#include "play/core/Constant.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"

namespace Trelix6 {

namespace {

using engine::Log;

void SetShown(const engine::WeakRef<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->setActive(on);
}

// The pointer is borrowed from the user record. Null means there is no user data or no service
// record: Day then falls back to 0 and Grant gives nothing.
PackedServiceData* Service() {
    if (!UserData::HasInstance()) return nullptr;
    const auto& record = UserData::Instance().ThePackedUserData();
    return record && record->ThePackedServiceData ? record->ThePackedServiceData.get() : nullptr;
}

// The item icons of the style sheet, by the item table's sprite names.
std::string ItemIconStyle(const std::string& itemID) {
    static const std::map<std::string, std::string, std::less<>> kIcons{{"Item/icon_laser", "icon/item.laser"},
                                                                        {"Item/icon_ironwall", "icon/item.wall"},
                                                                        {"Item/icon_thunder", "icon/item.thunder"},
                                                                        {"Item/icon_halve", "icon/item.halve"}};
    // Without a table, a row or a sprite path the ball icon stands in; a path that the map lacks
    // is returned as it is.
    if (!DataManager::HasInstance()) return "icon/ball";
    const auto& items = DataManager::Instance().RawItemDataCollection();
    const auto* row = items ? items->DataDict.find(itemID) : nullptr;
    if (!row || !*row || !(*row)->SpritePath) return "icon/ball";
    auto it = kIcons.find(*(*row)->SpritePath);
    return it == kIcons.end() ? *(*row)->SpritePath : it->second;
}

}  // namespace

// The second modulo is for negative days, as % keeps the sign in C++: with 7 rows, -1 gives -1,
// then 6, then 6. Day 9 gives 2.
std::int32_t UIDailyRewardPanel::RowOfDay(std::int32_t day, std::int32_t rows) {
    if (rows <= 0) return -1;
    return ((day % rows) + rows) % rows;
}

void UIDailyRewardPanel::FindWidgets() {
    engine::GameObject& root = gameObject();
    TheUIDailyRewardAssets.clear();
    // A day whose cell isn't found still gets an entry with null references, so that the index in
    // the list stays equal to the day.
    for (int i = 0; i < kDays; ++i) {
        engine::GameObject* cell = root.find("Window/Cells/Day[" + std::to_string(i) + "]");
        UIDailyRewardAsset asset;
        if (cell) {
            asset.BGImage = engine::WeakRef<engine::Image>(cell->getComponent<engine::Image>());
            asset.TodayImage = PopupParts::Object(*cell, "TodayImage");
            asset.DayTextLoc = PopupParts::Find<Net::Orvane::Localization::LocalizeTMText>(*cell, "DayTextLoc");
            UIRewardByTypeAsset& r = asset.TheUIRewardByTypeAsset;
            r.GoldRoot = PopupParts::Object(*cell, "GoldRoot");
            r.GoldQuantityText = PopupParts::Find<engine::Text>(*cell, "GoldRoot/DayGoldQuantityText");
            r.ItemRoot = PopupParts::Object(*cell, "ItemRoot");
            r.ItemIconImage = PopupParts::Find<engine::Image>(*cell, "ItemRoot/ItemIconImage");
            r.ItemQuantityText = PopupParts::Find<engine::Text>(*cell, "ItemRoot/ItemQuantityText");
            asset.GetAnimator = PopupParts::Find<engine::Animator>(*cell, "GetAnimator");
        }
        TheUIDailyRewardAssets.push_back(std::move(asset));
    }
    GetBtn = PopupParts::Find<engine::Button>(root, "Window/GetBtn");
    AD2XGetBtn = PopupParts::Find<engine::Button>(root, "Window/AD2XGetBtn");
}

// Takes the handler as a member pointer so both buttons share one wiring. Old listeners go first,
// so a press can't run the handler twice, and the weak reference covers a panel that is gone.
void UIDailyRewardPanel::Wire(engine::WeakRef<engine::Button>& button, void (UIDailyRewardPanel::*handler)()) {
    engine::Button* b = button.get();
    if (!b) return;
    b->onClick().removeAllListeners();
    b->onClick().addListener([self = engine::WeakRef<UIDailyRewardPanel>(this), handler] {
        if (UIDailyRewardPanel* p = self.get()) (p->*handler)();
    });
}

void UIDailyRewardPanel::OnCreate() {
    FindWidgets();
    Wire(GetBtn, &UIDailyRewardPanel::OnClickGetBtn);
    Wire(AD2XGetBtn, &UIDailyRewardPanel::OnClickAD2XGetBtn);
    UIPopupPanel::OnCreate();
}

std::int32_t UIDailyRewardPanel::Day() const {
    const PackedServiceData* service = Service();
    // A saved day outside the week (an old or damaged record) is read within it.
    return service ? RowOfDay(service->DailyRewardDay, kDays) : 0;
}

// The index wraps over the table's own length, not over the week: with 5 rows, day 6 reads row 1.
// The result is borrowed from the table, and null stands for no reward data.
const nlohmann::json* UIDailyRewardPanel::RewardOfDay(std::int32_t day) const {
    if (!DataManager::HasInstance()) return nullptr;
    const auto& table = DataManager::Instance().RawDailyRewardDataCollection();
    if (!table || !table->DataArray) return nullptr;
    const auto& rows = *table->DataArray;
    const std::int32_t row = RowOfDay(day, static_cast<std::int32_t>(rows.size()));
    if (row < 0 || !rows[static_cast<std::size_t>(row)]) return nullptr;
    return rows[static_cast<std::size_t>(row)]->CustomDataHashtable.get();
}

void UIDailyRewardPanel::Open() {
    UIPopup::Open();
    // Both flags are reset here, so a doubled claim doesn't carry over to the next opening.
    _isGetAnimating = false;
    _isRewardGoldDouble = false;
    const std::int32_t d = Day();
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(TheUIDailyRewardAssets.size()); ++i) {
        UIDailyRewardAsset& cell = TheUIDailyRewardAssets[static_cast<std::size_t>(i)];
        // With d = 2, cells 0 to 2 get the taken look and 3 to 6 the coming one. Cell 2 swaps its
        // day label for the today picture, and cells 0 and 1 show the stamp.
        if (engine::Image* bg = cell.BGImage.get()) bg->setStyleId(i <= d ? DailyPastBGSpr : DailyWillBGSpr);
        auto* label = cell.DayTextLoc.get();
        if (label) {
            label->gameObject().setActive(i != d);
            if (i != d) label->ForceKeyChangeWithFormat("COMMON_23", {std::int64_t{i} + 1});
        }
        SetShown(cell.TodayImage, i == d);
        if (engine::Animator* stamp = cell.GetAnimator.get()) stamp->gameObject().setActive(i < d);

        // The dictionary is shared by all cells and by Grant, so it is emptied before each day is
        // read. The index must be set before DispatchWith, because the callbacks take their target
        // cell from it.
        _packageQuantityDict.clear();
        _dispatchAssetIndex = i;
        RewardItem::AccumateWith(RewardOfDay(i), _packageQuantityDict);
        // Hiding both parts first leaves a day without a reward blank, whatever the cell showed
        // before.
        SetShown(cell.TheUIRewardByTypeAsset.GoldRoot, false);
        SetShown(cell.TheUIRewardByTypeAsset.ItemRoot, false);
        RewardItem::DispatchWith(
            _packageQuantityDict, [this](std::int32_t q) { OnUpdatePackageGold(q); },
            [this](const std::string& key, std::int32_t q) { OnUpdatePackageItem(key, q); });
    }
    if (context_.Services.StartCheckAD)
        context_.Services.StartCheckAD(*this, static_cast<int>(Constant::ADKeyType::DailiyPopGet2x), AD2XGetBtn.get());
}

// Gold and item parts exclude each other: this callback and the item one each show their own part
// and hide the other. The range check covers a cell list shorter than the index.
void UIDailyRewardPanel::OnUpdatePackageGold(std::int32_t quantity) {
    if (_dispatchAssetIndex < 0 || _dispatchAssetIndex >= static_cast<std::int32_t>(TheUIDailyRewardAssets.size()))
        return;
    UIRewardByTypeAsset& r =
        TheUIDailyRewardAssets[static_cast<std::size_t>(_dispatchAssetIndex)].TheUIRewardByTypeAsset;
    SetShown(r.GoldRoot, true);
    SetShown(r.ItemRoot, false);
    if (engine::Text* t = r.GoldQuantityText.get()) t->setText(std::to_string(quantity));
}

void UIDailyRewardPanel::OnUpdatePackageItem(const std::string& key, std::int32_t quantity) {
    if (_dispatchAssetIndex < 0 || _dispatchAssetIndex >= static_cast<std::int32_t>(TheUIDailyRewardAssets.size()))
        return;
    UIRewardByTypeAsset& r =
        TheUIDailyRewardAssets[static_cast<std::size_t>(_dispatchAssetIndex)].TheUIRewardByTypeAsset;
    SetShown(r.GoldRoot, false);
    SetShown(r.ItemRoot, true);
    if (engine::Text* t = r.ItemQuantityText.get()) t->setText(std::to_string(quantity));
    if (engine::Image* icon = r.ItemIconImage.get()) icon->setStyleId(ItemIconStyle(key));
}

// Returning early while a claim runs keeps a second press or the back key from starting another
// one. Otherwise the panel stays open, and the routine dismisses it at its end.
bool UIDailyRewardPanel::Close() {
    if (_isGetAnimating) return true;
    claim_.stop();
    claim_ = startRoutine(etorGet());
    return false;
}

void UIDailyRewardPanel::OnClickGetBtn() {
    Close();
}

void UIDailyRewardPanel::OnClickAD2XGetBtn() {
    const MenuServices& s = context_.Services;
    if (!s.ShowRewarded) return;
    // The callbacks may run after the panel is gone, so they hold a weak reference and test it.
    engine::WeakRef<UIDailyRewardPanel> self(this);
    s.ShowRewarded(
        [self] {
            if (UIDailyRewardPanel* p = self.get())
                if (engine::Button* b = p->AD2XGetBtn.get()) b->gameObject().setActive(false);
        },
        [self] {
            UIDailyRewardPanel* p = self.get();
            if (!p) return;
            if (p->context_.Services.LogEventService) p->context_.Services.LogEventService("Etc", "daily_2x");
            // Set before Close, because Grant reads the flag later, from within the routine.
            p->_isRewardGoldDouble = true;
            p->Close();
        },
        {});
}

// Adds today's amounts to the user's inventory, starts the fly-ins and moves the calendar on.
// Without a service record it returns before changing anything, so an amount is not given without
// the day being advanced.
void UIDailyRewardPanel::Grant() {
    PackedServiceData* service = Service();
    if (!service || !UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    const std::int32_t day = Day();
    _packageQuantityDict.clear();
    RewardItem::AccumateWith(RewardOfDay(day), _packageQuantityDict);
    const std::int64_t m = _isRewardGoldDouble ? 2 : 1;
    const engine::Vector3 from =
        context_.Services.LastSelectedPosition ? context_.Services.LastSelectedPosition() : engine::Vector3{};
    UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
    // Gold goes to the currency entry and keys with the item prefix to the game-item list. A key
    // of another kind leaves entry null and is skipped.
    for (const auto& [key, quantity] : _packageQuantityDict) {
        const std::int64_t granted = m * quantity;
        UserData::ItemPtr entry;
        if (key == RewardItem::kGoldKey) {
            entry = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
        } else if (key.rfind(RewardItem::kItemKeyPrefix, 0) == 0) {
            entry = user.FindInventoryItem(UnifiedInventoryItemType::GameItem, key);
            if (!entry)
                if (UserData::ItemList* list = user.GetInventoryList(UnifiedInventoryItemType::GameItem)) {
                    // An item the player doesn't own yet starts at 0 and joins the list. The list
                    // shares the pointer, so the addition below reaches the stored entry too.
                    entry = std::make_shared<PackedUnifiedInventoryItem>();
                    entry->ItemType = UnifiedInventoryItemType::GameItem;
                    entry->ID = key;
                    entry->Quantity = 0;
                    list->push_back(entry);
                }
        }
        if (!entry) continue;
        entry->Quantity += granted;
        UserRewardInfo info;
        info.InventoryItem = entry;
        info.SubType = 0;
        // Carries the amount just granted, not the new total, so a doubled claim also raises the
        // icon count where its limits allow.
        info.Quantity = static_cast<std::int32_t>(granted);
        info.FromPos = from;
        info.TargetPos = {};
        if (menu) menu->DoUserRewardDirector(info);
    }
    // Day 6 wraps to 0 and starts the week again. This uses the day read at the top, the same one
    // that chose the reward.
    service->SetDailyRewardDay(RowOfDay(day + 1, kDays));
    service->SetDailyRewardDayResetTimeStamp(UserData::TodayDayStamp());
    // Called once after amounts, day and stamp are all set, so that the change is announced as a
    // whole.
    user.PropertyChanged();
    Log::info("UIDailyRewardPanel: day " + std::to_string(day + 1) + " claimed" + (m == 2 ? " twice over" : ""));
}

// The claim as a sequence over several frames: block input, play the stamp, grant, pause, unblock,
// close. The flag and the input block span the waits, and both must be released before the panel
// goes.
engine::Routine UIDailyRewardPanel::etorGet() {
    _isGetAnimating = true;
    if (context_.SetPreventEmpty) context_.SetPreventEmpty(true);
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UIRewardGet, 1.0f);
    // Read before Grant, which advances the saved day; the stamp has to land on the cell being
    // claimed.
    const std::int32_t d = Day();
    engine::Animator* stamp = d < static_cast<std::int32_t>(TheUIDailyRewardAssets.size())
                                  ? TheUIDailyRewardAssets[static_cast<std::size_t>(d)].GetAnimator.get()
                                  : nullptr;
    if (stamp) {
        stamp->gameObject().setActive(true);
        stamp->setTrigger("Get");
    }
    // The loop below ends once the state is not the Get state, so the trigger needs a frame to
    // take effect first.
    co_await engine::NextFrame{};
    const int getHash = engine::Animator::StringToHash(kGetStateName);
    // The reference is fetched again after each wait, as the animator may be destroyed meanwhile.
    // A null ends the loop, and the reward is still granted.
    while (engine::Animator* a =
               stamp ? TheUIDailyRewardAssets[static_cast<std::size_t>(d)].GetAnimator.get() : nullptr) {
        if (::AnimatorExt::GetNameHashImmediatly(a, 0) != getHash) break;
        co_await engine::NextFrame{};
    }
    Grant();
    co_await engine::WaitSeconds{kAfterClaimSeconds};
    if (context_.SetPreventEmpty) context_.SetPreventEmpty(false);
    _isGetAnimating = false;
    // Close would start another claim now that the flag is down, so the panel leaves through
    // PopupClose.
    PopupClose();
    gameObject().setActive(false);
}

}  // namespace Trelix6
