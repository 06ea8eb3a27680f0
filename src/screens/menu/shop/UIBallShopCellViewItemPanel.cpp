/*
 * Draws one ball of the shop list and handles buying and using it. Open copies the ball's row out
 * of the data table and UpdateInfo turns it, together with the player record, into one of three
 * states: selected, owned or for sale. Ownership comes from the ball inventory and selection from
 * the personal data, so both are read afresh at each redraw. The click handlers change the record
 * first, then announce it and ask the shop to refresh its rows.
 */
#include "screens/menu/shop/UIBallShopCellViewItemPanel.h"

#include <type_traits>

#include "data/containers/Saturating.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/user/UnifiedInventoryAccess.h"
#include "data/user/UserData.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "play/controller/GameManager.h"
#include "play/core/Constant.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/menu/shop/UIShopPopupPanel.h"

namespace Trelix6 {

namespace {

using engine::Log;

constexpr engine::Color kToastColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kToastSeconds = 2.5f;

// The pointer still belongs to the player record, so use it at once and do not keep it. Null when
// any link on the way is absent.
PackedUserPersonalData* Personal() {
    if (!UserData::HasInstance()) return nullptr;
    const auto& record = UserData::Instance().ThePackedUserData();
    return record && record->ThePackedUserPersonalData ? record->ThePackedUserPersonalData.get() : nullptr;
}

// Without a stored choice the default ball counts as selected, so its row still shows as such.
std::string SelectedBallID() {
    PackedUserPersonalData* personal = Personal();
    return personal && personal->SelectedBallID ? *personal->SelectedBallID : std::string(Constant::DefaultBallDataID);
}

// The bought ball joins the inventory with quantity 1 and the list stays in ID order, as
// the record upgrade leaves it.
bool AddOwnedBall(const std::string& id) {
    // Expects UserData to exist; the buy handler checks that before calling.
    UnifiedInventoryAccess::ItemList* balls =
        UserData::Instance().GetInventoryList(UnifiedInventoryItemType::BallInventory);
    if (!balls) return false;
    balls->push_back(UnifiedInventoryAccess::MakeItem(UnifiedInventoryItemType::BallInventory, id, 1));
    UnifiedInventoryAccess::SortByID(*balls);
    return true;
}

}  // namespace

void UIBallShopCellViewItemPanel::OnCreate() {
    const engine::GameObject& root = gameObject();
    for (int i = 0; i < 2; ++i)
        BGSelectOnOffImages[static_cast<std::size_t>(i)] =
            engine::WeakRef<engine::GameObject>(ScreenFields::Find(root, ScreenFields::Indexed("BGSelectOnOffImages", i)));
    SizeImage.clear();
    // The scene decides how many pips there are: the search ends at the first missing index, so
    // [0], [1] and [3] would give two.
    for (int i = 0;; ++i) {
        engine::GameObject* pip = ScreenFields::Find(root, ScreenFields::Indexed("SizeImage", i));
        if (!pip) break;
        SizeImage.emplace_back(pip);
    }
    BuyBtn = engine::WeakRef<engine::Button>(ScreenFields::Optional<engine::Button>(root, "BuyBtn"));
    UseBtn = engine::WeakRef<engine::Button>(ScreenFields::Optional<engine::Button>(root, "UseBtn"));
    BuyText = engine::WeakRef<engine::Text>(ScreenFields::Optional<engine::Text>(root, "BuyText"));
    SelectedImage = engine::WeakRef<engine::GameObject>(ScreenFields::Find(root, "SelectedImage"));
    BallImage = engine::WeakRef<engine::Image>(ScreenFields::Optional<engine::Image>(root, "BallImage"));
    TheSkel =
        engine::WeakRef<engine::SkeletonAnimation>(ScreenFields::Optional<engine::SkeletonAnimation>(root, "TheSkel"));
    engine::WeakRef<UIBallShopCellViewItemPanel> self(this);
    if (engine::Button* b = BuyBtn.get()) {
        // Clearing first keeps one listener per button if OnCreate runs again.
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (auto* p = self.get()) p->OnClickBuyBtn();
        });
    }
    if (engine::Button* b = UseBtn.get()) {
        b->onClick().removeAllListeners();
        b->onClick().addListener([self] {
            if (auto* p = self.get()) p->OnClickUseBtn();
        });
    }
    UICellViewPanel::OnCreate();
}

void UIBallShopCellViewItemPanel::Open(UIShopPopupPanel* shop, std::int32_t dataIndex) {
    UICellViewPanel::Open();
    shop_ = shop;
    dataIndex_ = dataIndex;
    // Reset before the lookup, so a bad index or an empty table entry cannot leave the previous
    // ball's data in a row.
    TheBallData = BallData{};
    if (DataManager::HasInstance()) {
        const auto& balls = DataManager::Instance().RawBallDataCollection();
        if (balls && balls->DataArray && dataIndex >= 0 &&
            dataIndex < static_cast<std::int32_t>(balls->DataArray->size()))
            if (const auto& row = (*balls->DataArray)[static_cast<std::size_t>(dataIndex)]) TheBallData = *row;
    }
    UpdateInfo();
}

// Runs Open again with the same shop and index, so the ball data is read again as well as the
// record.
void UIBallShopCellViewItemPanel::RefreshCellView() {
    Open(shop_, dataIndex_);
}

bool UIBallShopCellViewItemPanel::IsOwned() const {
    return UserData::HasInstance() && TheBallData.ID &&
           UserData::Instance().FindInventoryItem(UnifiedInventoryItemType::BallInventory, *TheBallData.ID) != nullptr;
}

// A row without an ID is never selected, whatever the record holds.
bool UIBallShopCellViewItemPanel::IsSelected() const {
    return TheBallData.ID && *TheBallData.ID == SelectedBallID();
}

void UIBallShopCellViewItemPanel::UpdateInfo() {
    engine::SkeletonAnimation* skel = TheSkel.get();
    if (skel) {
        const std::string skin = TheBallData.SpineSkin.value_or("");
        // An absent or empty skin name falls back to the default skin.
        skel->setSkin(skin.empty() ? kDefaultSkin : skin);
    }
    if (engine::Image* ball = BallImage.get())
        if (TheBallData.SpritePath) ball->setStyleId(*TheBallData.SpritePath);
    // Takes references to both objects and components: an object is switched directly, a component
    // through the object that owns it.
    const auto show = [](auto& ref, bool on) {
        if (auto* p = ref.get()) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, engine::GameObject>)
                p->setActive(on);
            else
                p->gameObject().setActive(on);
        }
    };
    // All three are hidden first, since a row can be redrawn for another state; the branches below
    // then show exactly one.
    show(BuyBtn, false);
    show(UseBtn, false);
    show(SelectedImage, false);
    const char* animation = kForSaleAnimation;
    const bool selected = IsSelected();
    show(BGSelectOnOffImages[0], selected);
    show(BGSelectOnOffImages[1], !selected);
    // Selected is tested before owned, so the ball in use offers no Use button.
    if (selected) {
        show(SelectedImage, true);
        animation = kSelectedAnimation;
    } else if (IsOwned()) {
        show(UseBtn, true);
        animation = kOwnedAnimation;
    } else {
        show(BuyBtn, true);
        if (engine::Text* t = BuyText.get()) t->setText(std::to_string(TheBallData.Price));
    }
    if (skel) skel->setAnimation(0, animation, true);
    // Pip i is lit when SizeInt is at least i: SizeInt 0 lights only the first pip, SizeInt 2
    // lights pips 0, 1 and 2.
    for (std::size_t i = 0; i < SizeImage.size(); ++i)
        if (engine::GameObject* pip = SizeImage[i].get())
            pip->setActive(TheBallData.SizeInt >= static_cast<std::int32_t>(i));
}

void UIBallShopCellViewItemPanel::OnClickBuyBtn() {
    if (!UserData::HasInstance() || !TheBallData.ID) return;
    // A copy, because the refreshes below can lead to this row being opened again, which replaces
    // TheBallData.
    const std::string id = *TheBallData.ID;
    if (IsOwned()) {
        Log::error("Item is exist!");
        return;
    }
    UserData& user = UserData::Instance();
    auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    UIMainMenuPanel* menu = UIMainMenuPanel::Instance();
    // Gold equal to the price is enough: 300 buys a ball for 300, while 299 leads to the gold tab
    // and a notice with nothing spent.
    if (!gold || gold->Quantity < TheBallData.Price) {
        if (shop_) shop_->Open(UIShopPopupPanel::TabType::Gold);
        if (menu)
            menu->ShowNotifyLocKey("COMMON_40", kToastColor, kToastSeconds, NotificationType::LOCTEXT, 1.0f, 0.0f);
        refreshShop();
        return;
    }
    // Checked before the gold is taken, so the player never pays for a ball that has nowhere to
    // go.
    PackedUserPersonalData* personal = Personal();
    if (!personal || !user.GetInventoryList(UnifiedInventoryItemType::BallInventory)) {
        Log::error("UIBallShopCellViewItemPanel: the player record has no ball inventory; " + id + " is not sold");
        return;
    }
    // From here on the sale goes through: 500 gold less a price of 300 leaves 200.
    gold->Quantity = SaturatingSub<std::int64_t>(gold->Quantity, TheBallData.Price);
    const ShopServices* services = shop_ ? &shop_->Services() : nullptr;
    if (services && services->LogEventGoldSpend) services->LogEventGoldSpend(id);
    AddOwnedBall(id);
    // Buying also selects the ball, so no separate press of Use is needed.
    personal->SetSelectedBallID(id);
    // Raised once, after gold, inventory and selection have all changed, so listeners see the
    // finished purchase.
    user.PropertyChanged();
    // During a running game the ball in play and the mascot have to change too; from the menu the
    // record alone is enough.
    if (shop_ && shop_->InGame()) {
        if (GameManager* gm = GameManager::Instance()) gm->ChangeSelectBall(id, false);
        if (services && services->UpdateGameMascot) services->UpdateGameMascot();
    }
    if (menu) menu->OnForceCurrencyGold();
    if (Net::Orvane::Halcyx::SoundManager::HasInstance())
        Net::Orvane::Halcyx::SoundManager::Instance().PlaySFX(Constant::AudEffID_UIBuy, 1.0f);
    if (services && services->LogEvent) services->LogEvent("PurchaseBall", "BallDataID", id);
    refreshShop();
}

// Selects a ball that is already owned. No gold moves, and a ball missing from the inventory is
// refused with a log line.
void UIBallShopCellViewItemPanel::OnClickUseBtn() {
    if (!UserData::HasInstance() || !TheBallData.ID) return;
    const std::string id = *TheBallData.ID;
    if (!IsOwned()) {
        Log::error("Item is not exist!");
        return;
    }
    if (PackedUserPersonalData* personal = Personal()) personal->SetSelectedBallID(id);
    UserData::Instance().PropertyChanged();
    GameManager* gm = GameManager::Instance();
    // Done in the menu as well as in play, whereas the mascot and ball change below need a running
    // game.
    if (gm) gm->UpdateSelectedBallData();
    if (shop_ && shop_->InGame()) {
        const ShopServices& services = shop_->Services();
        if (services.UpdateGameMascot) services.UpdateGameMascot();
        if (gm) gm->ChangeSelectBall(id, false);
        if (UIMainMenuPanel* menu = UIMainMenuPanel::Instance()) menu->OnForceCurrencyGold();
    }
    if (shop_) shop_->UpdateBallShop();
}

// The rows in view follow the record, and this one redraws even when it is not in view.
void UIBallShopCellViewItemPanel::refreshShop() {
    // A row opened without a shop skips this and still redraws itself.
    if (shop_) shop_->UpdateBallShop();
    UpdateInfo();
}

}  // namespace Trelix6
