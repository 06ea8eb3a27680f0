/*
 * Sells item packs for gold inside a play. OnCreate() binds two buy buttons per slot, and a press
 * runs OnClickItemBuy(), which prices the pack from the item table, checks the player's gold,
 * changes the record and then refreshes what is on screen. The services it needs come through
 * ports_, whose callbacks are tested before each call, and the heads-up panel is fetched through
 * them whenever it is needed. While the pop-up is open during play, the gold counter is raised
 * above it.
 */
#include "screens/play/help/UIGameItemPurchasePanel.h"

#include "data/containers/Saturating.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/save/UnifiedInventoryItemType.h"
#include "data/tables/ItemData.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/menu/NotificationType.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"
#include "screens/play/IPlayPopups.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/play/hud/UIGameMainPanel.h"
#include "screens/play/offers/ItemSlots.h"

namespace Trelix6 {

// A missing table entry and a quantity that is neither 3 nor 12 both give -1, so a caller needs
// just one test, price < 0, to refuse the purchase.
std::int32_t UIGameItemPurchasePanel::PriceOf(int index, int quantity) {
    const ItemData* entry = ItemSlots::InventoryEntry(index);
    if (!entry) return -1;
    if (quantity == kLargePack) return entry->Price_12;
    if (quantity == kSmallPack) return entry->Price;
    return -1;
}

engine::GameObject* UIGameItemPurchasePanel::row(int index) const {
    return ScreenFields::Find(gameObject(), ScreenFields::Indexed(kRowField, index));
}

engine::GameObject* UIGameItemPurchasePanel::rowField(int index, std::string_view name) const {
    engine::GameObject* r = row(index);
    return r ? ScreenFields::Find(*r, name) : nullptr;
}

void UIGameItemPurchasePanel::setRowText(int index, std::string_view name, const std::string& text) const {
    engine::GameObject* go = rowField(index, name);
    if (auto* t = go ? go->getComponent<engine::Text>() : nullptr) t->setText(text);
}

UIGameMainPanel* UIGameItemPurchasePanel::hud() const {
    engine::GameObject* go = ports_->Field ? ports_->Field("TheUIGameMainPanel") : nullptr;
    return go ? go->getComponent<UIGameMainPanel>() : nullptr;
}

bool UIGameItemPurchasePanel::inGame() const { return ports_->IsGameState && ports_->IsGameState(); }

void UIGameItemPurchasePanel::OnCreate() {
    UIPopupPanel::OnCreate();
    const auto wire = ScreenFields::OnClick;
    wire(ScreenFields::Find(gameObject(), "CloseBtn"), [this] { OnClickCloseBtn(); });
    for (int i = 0; i < ItemSlots::kCount; ++i) {
        if (const ItemData* entry = ItemSlots::InventoryEntry(i)) {
            setRowText(i, "Price3xText", std::to_string(entry->Price));
            setRowText(i, "Price10xText", std::to_string(entry->Price_12));
        }
        if (engine::GameObject* icon = rowField(i, "IconImage"))
            if (auto* image = icon->getComponent<engine::Image>())
                image->setStyleId(ItemSlots::kIconStyles[static_cast<std::size_t>(i)]);
        // The slot number is captured by value, because the handler runs long after this loop
        // variable is gone.
        wire(rowField(i, "Buy3xBtn"), [this, i] { OnClickItemBuy(i, kSmallPack); });
        wire(rowField(i, "Buy10xBtn"), [this, i] { OnClickItemBuy(i, kLargePack); });
    }
}

// Does nothing outside a play, where there is no heads-up counter to raise. Open() and Close()
// call it as a pair, so a new way of closing the pop-up must also pass false here.
void UIGameItemPurchasePanel::setGoldOverlay(bool over) const {
    if (!inGame()) return;
    UIGameMainPanel* panel = hud();
    if (!panel) return;
    // Shown: the gold counter draws with its own order, above the pop-ups.
    if (engine::GameObject* go = ScreenFields::Find(panel->gameObject(), "GoldBtnCanvas"))
        if (auto* canvas = go->getComponent<engine::Canvas>()) canvas->setOverrideSorting(over);
    panel->OverayGoldBtn(over, false);
}

void UIGameItemPurchasePanel::Open() {
    UIPopupPanel::Open();
    setGoldOverlay(true);
    UpdateInfo();
}

void UIGameItemPurchasePanel::UpdateInfo() {
    for (int i = 0; i < ItemSlots::kCount; ++i) {
        const ItemData* entry = ItemSlots::InventoryEntry(i);
        // The first slot without a table entry ends the refresh, and the rows from there on keep
        // their present texts.
        if (!entry) break;
        setRowText(i, "Quantity3xText", "x" + std::to_string(kSmallPack));
        setRowText(i, "Quantity10xText", "x" + std::to_string(kLargePack));
        setRowText(i, "Price3xText", "x" + std::to_string(entry->Price));
        setRowText(i, "Price10xText", "x" + std::to_string(entry->Price_12));
    }
}

void UIGameItemPurchasePanel::notEnoughGold() const {
    if (ports_->Popups) ports_->Popups->OpenShop(IPlayPopups::ShopTab::Gold);
    if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance())
        menu->ShowNotifyLocKey("COMMON_40", engine::Color{1.0f, 1.0f, 1.0f, 1.0f}, kToastSeconds, NotificationType::LOCTEXT,
                               1.0f, 0.0f);
    engine::Log::info("UIGameItemPurchasePanel: not enough gold; the shop opens on its Gold tab");
}

bool UIGameItemPurchasePanel::OnClickItemBuy(int index, int quantity) {
    const std::int32_t price = PriceOf(index, quantity);
    if (price < 0 || !UserData::HasInstance()) {
        engine::Log::error("UIGameItemPurchasePanel: no pack of " + std::to_string(quantity) + " for slot " +
                           std::to_string(index));
        return false;
    }
    UserData& user = UserData::Instance();
    // The record entry itself is held, not a copy of the amount: the subtraction further down
    // writes through it and the gold text at the end reads the new amount from it.
    auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    // A missing gold entry counts as too little gold. Every check that can refuse the purchase
    // comes before the record is changed, so a refused one costs nothing.
    if (!gold || gold->Quantity < price) {
        notEnoughGold();
        return false;
    }
    auto item = ItemSlots::PlayerItem(index);
    if (!item) {
        // A record without the entry still takes the purchase.
        if (auto* list = user.GetInventoryList(UnifiedInventoryItemType::GameItem)) {
            item = UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType::GameItem, std::string(ItemSlots::IdOf(index)), 0);
            list->push_back(item);
        }
    }
    if (!item) {
        engine::Log::error("UIGameItemPurchasePanel: the player record has no item list; nothing bought");
        return false;
    }
    // The sum stops at the 64-bit limit instead of wrapping round to a negative count. Items are
    // added and gold is taken before PropertyChanged(), so listeners see both changes together.
    item->Quantity = SaturatingAdd<std::int64_t>(item->Quantity, quantity);
    gold->Quantity -= price;
    // Not null here: PriceOf() returned a price of 0 or more, which it does only when the slot has
    // an entry.
    const ItemData* entry = ItemSlots::InventoryEntry(index);
    if (ports_->LogEventGoldSpend) ports_->LogEventGoldSpend(entry->ID.value_or(""));
    user.PropertyChanged();
    engine::Log::info("UIGameItemPurchasePanel: bought " + std::to_string(quantity) + " " + std::string(ItemSlots::IdOf(index)) +
                      " for " + std::to_string(price) + " gold");

    UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
    if (menu) {
        UserRewardInfo info;
        // The reward gets the item's record entry, whose Quantity is already the new total; the
        // amount just bought goes separately in info.Quantity.
        info.InventoryItem = item;
        info.SubType = 0;
        info.Quantity = quantity;
        info.FromPos = ports_->LastSelectedPosition ? ports_->LastSelectedPosition() : engine::Vector3{};
        menu->DoUserRewardDirector(info);
    }
    if (UIGameMainPanel* panel = hud()) panel->UpdateGameItemInfo(index);
    UpdateInfo();
    // With a main menu present the gold display is refreshed through it; otherwise the heads-up
    // panel's text is written directly from the reduced amount.
    if (menu)
        menu->OnForceCurrencyGold();
    else if (UIGameMainPanel* panel = hud())
        panel->SetGoldText(std::to_string(gold->Quantity));
    return true;
}

bool UIGameItemPurchasePanel::Close() {
    UIPopupPanel::Close();
    setGoldOverlay(false);
    return true;
}

}  // namespace Trelix6
