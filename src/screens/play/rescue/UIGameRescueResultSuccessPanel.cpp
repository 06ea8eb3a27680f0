/*
 * Grants the reward of a won rescue level and shows it. Open looks the reward up by level with
 * RewardOf, sets the picture and the label, then passes each part to AbsorbReward, which raises
 * the matching count in the player record and refreshes the gold label or the item slots. The
 * record is announced as changed once, after the last part. Close ends the world at once and
 * leaves opening the rescue list to a delayed call, which holds the ports but not the panel.
 */
#include "screens/play/rescue/UIGameRescueResultSuccessPanel.h"

#include "data/containers/Saturating.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"

namespace Trelix6 {

namespace {

constexpr const char* kGoldKey = "gold";

// The GameItem entry of an item, appended with quantity 0 when the player never had one.
UnifiedInventoryAccess::ItemPtr GameItem(const std::string& id) {
    // Needs an existing UserData; AbsorbReward checks that before it calls here.
    UserData& user = UserData::Instance();
    if (auto item = user.FindInventoryItem(UnifiedInventoryItemType::GameItem, id)) return item;
    UnifiedInventoryAccess::ItemList* items = user.GetInventoryList(UnifiedInventoryItemType::GameItem);
    if (!items) return nullptr;
    // The new entry joins the player's own list before it is returned, so the quantity the caller
    // adds ends up in the record.
    items->push_back(UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType::GameItem, id, 0));
    return items->back();
}

}  // namespace

// The picture's enum value is also the index of its RewardImgTrans object. Level 2 gives one gold
// part of 15, the label "x15" and picture 0. A level outside 1 to 5 gives no parts and picture
// None, so Open grants nothing and empties the label.
UIGameRescueResultSuccessPanel::LevelReward UIGameRescueResultSuccessPanel::RewardOf(std::int32_t levelInt) {
    switch (levelInt) {
        case 1:
            return {{{kGoldKey, 10}}, 10, RewardPicture::Coins};
        case 2:
            return {{{kGoldKey, 15}}, 15, RewardPicture::Coins};
        case 3:
            return {{{kGoldKey, 20}}, 20, RewardPicture::Coins};
        case 4:
            return {{{kGoldKey, 50}}, 50, RewardPicture::Coins};
        case 5:
            // The label shows the amount of each item, so two items of one piece read "x1".
            return {{{"ITM002", 1}, {"ITM003", 1}}, 1, RewardPicture::Items};
        default:
            return {};
    }
}

void UIGameRescueResultSuccessPanel::OnCreate() {
    UIGameRescueResultPopupPanel::OnCreate();
    // The buttons hold a weak reference, so a click that arrives after the panel is gone does
    // nothing.
    engine::WeakRef<UIGameRescueResultSuccessPanel> self(this);
    const auto close = [self] {
        if (auto* p = self.get()) p->Close();
    };
    wire("CloseBtn", close);
    wire("NextBtn", close);
}

void UIGameRescueResultSuccessPanel::Open() {
    UIPopupPanel::Open();
    showButtons();
    enableCurrencyCanvas();
    setInteractable(false);
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(kOpenSound, 1.0f);
    // Both pictures go off first, because a panel opened again may still show the one from the
    // level before.
    for (int i = 0; i < 2; ++i) setShown(ScreenFields::Indexed("RewardImgTrans", i), false);

    const LevelReward reward = RewardOf(LevelInt());
    if (reward.picture != RewardPicture::None) {
        if (auto* t = widget<engine::Text>("RewardCoinText")) t->setText("x" + std::to_string(reward.shownAmount));
        setShown(ScreenFields::Indexed("RewardImgTrans", static_cast<int>(reward.picture)), true);
    } else {
        engine::Log::info(gameObject().name() + ": rescue level " + std::to_string(LevelInt()) + " has no reward");
        if (auto* t = widget<engine::Text>("RewardCoinText")) t->setText("");
    }
    for (const auto& [key, value] : reward.parts) AbsorbReward(key, value);
    // AbsorbReward does not announce its change, so any other caller has to do this as well.
    if (UserData::HasInstance()) UserData::Instance().PropertyChanged();
    setInteractable(true);
    showLevelName();
    watchAd(kAdKey);
    // Level 5 grants no gold, so AbsorbReward has not written the gold label in that case.
    writeGold();
}

void UIGameRescueResultSuccessPanel::AbsorbReward(const std::string& key, std::int32_t value) {
    if (!UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    UnifiedInventoryAccess::ItemPtr entry;
    if (key == kGoldKey) {
        entry = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    } else if (key.starts_with("ITM")) {
        entry = GameItem(key);
    } else {
        return;
    }
    // Reached when the currency or the item list is missing; this part is then dropped and the
    // next one is still tried.
    if (!entry) {
        engine::Log::error(gameObject().name() + ": the player record has no entry for " + key);
        return;
    }
    entry->Quantity = SaturatingAdd<std::int64_t>(entry->Quantity, value);
    // The count is already raised here, so the grant does not depend on the main menu, which only
    // plays the reward's flight.
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) {
        UserRewardInfo info;
        info.InventoryItem = entry;
        info.SubType = 0;
        info.Quantity = value;
        info.FromPos = WorldOf("CloseBtn");
        info.TargetPos = WorldOf("MyGoldQuantity");
        menu->DoUserRewardDirector(info);
    }
    if (key == kGoldKey) {
        writeGold();
        return;
    }
    // The heads-up item slots show the new counts.
    engine::GameObject* hudObject = ports_->Field ? ports_->Field("TheUIGameMainPanel") : nullptr;
    auto* hud = hudObject ? hudObject->getComponent<UIGameMainPanel>() : nullptr;
    const auto& items = DataManager::HasInstance() ? DataManager::Instance().RawItemDataCollection() : nullptr;
    if (!hud || !items || !items->InventoryArray) return;
    // The item's slot is not looked up, so every slot is refreshed.
    for (int i = 0; i < static_cast<int>(items->InventoryArray->size()); ++i) hud->UpdateGameItemInfo(i);
}

bool UIGameRescueResultSuccessPanel::Close() {
    UIPopupPanel::Close();
    terminateWorld();
    // The list for the next level, still in play; nothing sends the game home here.
    std::shared_ptr<const PlayScreenPorts> ports = ports_;
    engine::Engine::get().delayCall(0.0f, [ports] {
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
            menu->OnClickRescueModeBtn();
        else if (ports->Popups)
            ports->Popups->OpenRescueList();
    });
    return true;
}

}  // namespace Trelix6
