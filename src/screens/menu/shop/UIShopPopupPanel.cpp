/*
 * Runs the shop pop-up. Opening it turns on a tab's toggle, the toggle's callback raises that
 * tab's panel and fills it, and the ball list asks this object for its rows. Widgets are looked up
 * once in OnCreate and held as weak references, so they are checked for null at each use. The row
 * count is taken there too, so the ball table has to be loaded before the panel is created. Ads,
 * the heads-up gold button and row creation go through the injected services, which are tested
 * before each call.
 */
#include "screens/menu/shop/UIShopPopupPanel.h"

#include "data/containers/Saturating.h"
#include "data/manager/DataManager.h"
#include "data/save/UnifiedInventoryCurrencyType.h"
#include "data/tables/ShopType.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "play/core/Constant.h"
#include "screens/menu/UIMainMenuPanel.h"
#include "screens/menu/UserRewardInfo.h"
#include "framework/helpers/ScreenFields.h"
#include "screens/menu/shop/UIBallShopCellViewItemPanel.h"

namespace Trelix6 {

namespace {

using engine::Log;

template <class T>
engine::WeakRef<T> Widget(const engine::GameObject& root, std::string_view name) {
    return engine::WeakRef<T>(ScreenFields::Optional<T>(root, name));
}

// Null when the data manager, the market table or its gold list is missing or empty. The row stays
// owned by the table, so callers use it at once and do not keep it.
const MarketData* FreeGoldRow() {
    if (!DataManager::HasInstance()) return nullptr;
    const auto& market = DataManager::Instance().RawMarketDataCollection();
    if (!market || !market->GoldTypeArray || market->GoldTypeArray->empty()) return nullptr;
    return market->GoldTypeArray->front().get();
}

std::int32_t BallRowCount() {
    if (!DataManager::HasInstance()) return 0;
    const auto& balls = DataManager::Instance().RawBallDataCollection();
    return balls && balls->DataArray ? static_cast<std::int32_t>(balls->DataArray->size()) : 0;
}

}  // namespace

UIShopPopupPanel* UIShopPopupPanel::ShowOn(engine::GameObject* shopObject, TabType tab) {
    UIShopPopupPanel* shop = shopObject ? shopObject->getComponent<UIShopPopupPanel>() : nullptr;
    if (!shop) return nullptr;
    // The object is activated only once a shop was found on it, so a wrong object stays as it was.
    shopObject->setActive(true);
    shop->Open(tab);
    return shop;
}

UIMainMenuPanel* UIShopPopupPanel::Menu() const {
    return UIMainMenuPanel::Instance();
}

// With no SceneState service this is false, and overlayGold then turns to the main menu.
bool UIShopPopupPanel::InGame() const {
    return services_.Menu.SceneState && services_.Menu.SceneState() == MenuSceneState::Game;
}

bool UIShopPopupPanel::IsShown() const {
    return gameObject().activeInHierarchy();
}

void UIShopPopupPanel::OnCreate() {
    const engine::GameObject& root = gameObject();
    CloseBtn = Widget<engine::Button>(root, "CloseBtn");
    if (engine::Button* b = CloseBtn.get()) {
        b->onClick().removeAllListeners();
        // The weak reference makes a click harmless if the panel is destroyed before its button.
        b->onClick().addListener([self = engine::WeakRef<UIShopPopupPanel>(this)] {
            if (UIShopPopupPanel* p = self.get()) p->OnClickCloseBtn();
        });
    }
    // The loop index ties the parts together: toggle i, panel i and the TabType of value i are one
    // tab, so 0 is Gold and 1 is Ball.
    for (int i = 0; i < kTabCount; ++i) {
        UIShopPopupTabAsset& tab = TheUIShopPopupTabAssets[static_cast<std::size_t>(i)];
        engine::GameObject* toggle = ScreenFields::Find(root, ScreenFields::Indexed("TheToggle", i));
        tab.TheToggle = engine::WeakRef<engine::Toggle>(toggle ? toggle->getComponent<engine::Toggle>() : nullptr);
        tab.TheText =
            engine::WeakRef<engine::Text>(toggle ? ScreenFields::Optional<engine::Text>(*toggle, "TheText") : nullptr);
        tab.ThePanelAnimator =
            engine::WeakRef<engine::GameObject>(ScreenFields::Find(root, ScreenFields::Indexed("ThePanelAnimator", i)));
        if (engine::Toggle* t = tab.TheToggle.get()) {
            t->onValueChanged().removeAllListeners();
            t->onValueChanged().addListener([self = engine::WeakRef<UIShopPopupPanel>(this)](bool on) {
                if (UIShopPopupPanel* p = self.get()) p->OnValueChangedTab(on);
            });
        } else {
            Log::error(root.path() + ": no tab toggle " + std::to_string(i));
        }
    }
    if (engine::GameObject* row = ScreenFields::Find(root, ScreenFields::Indexed("TheUIShopGoldPopupAssets", 0))) {
        freeGold_.RewardText = Widget<engine::Text>(*row, "RewardText");
        freeGold_.BuyBtn = Widget<engine::Button>(*row, "BuyBtn");
        freeGold_.BonusMarkText = Widget<engine::Text>(*row, "BonusMarkText");
    }

    TheBallShopScroller = Widget<engine::RecyclingListView>(root, "TheBallShopScroller");
    if (engine::RecyclingListView* list = TheBallShopScroller.get()) {
        list->setDataSource(this);
        list->onSnapped().addListener([list = TheBallShopScroller](int) {
            if (engine::RecyclingListView* l = list.get())
                if (engine::ScrollRect* sr = l->scrollRect()) sr->setInertia(true);
        });
    }
    // Counted once, here. A ball table that is missing now leaves the count at 0 for the life of
    // the panel.
    _itemTotalCount = BallRowCount();
    _itemTemplateHeight = RowHeight;
    UIPopupPanel::OnCreate();
}

void UIShopPopupPanel::Open() {
    Open(SelectedTab());
}

void UIShopPopupPanel::Open(TabType tabType) {
    UIPopupPanel::Open();
    // A tab outside the array gets a null toggle and falls through to the direct refresh, which
    // shows whichever tab the toggle group reports as on.
    const auto index = static_cast<std::size_t>(tabType);
    engine::Toggle* toggle =
        index < TheUIShopPopupTabAssets.size() ? TheUIShopPopupTabAssets[index].TheToggle.get() : nullptr;
    // A tab that is on already hears no change: refresh it directly.
    if (toggle && !toggle->isOn())
        toggle->setIsOn(true);
    else
        OnValueChangedTab(true);
    overlayGold(true);
}

bool UIShopPopupPanel::Close() {
    UIPopupPanel::Close();
    overlayGold(false);
    return true;
}

void UIShopPopupPanel::overlayGold(bool isOverlay) {
    // Outside a game the main menu lifts its own gold button; in a game the service does it for
    // the heads-up display.
    if (!InGame()) {
        if (UIMainMenuPanel* menu = Menu()) menu->OverayGoldBtn(isOverlay);
        return;
    }
    // The item purchase pop-up below keeps the heads-up gold button lifted for itself.
    if (!isOverlay && services_.IsItemPurchaseShown && services_.IsItemPurchaseShown()) return;
    if (services_.OverlayGameGoldBtn) services_.OverlayGameGoldBtn(isOverlay);
}

void UIShopPopupPanel::OnValueChangedTab(bool isOn) {
    // Switching tabs can report both the toggle going off and the one coming on; only the second
    // does the work.
    if (!isOn) return;
    // Both tabs are put back to the unselected look first, so the code below needs no memory of
    // the former tab.
    for (auto& tab : TheUIShopPopupTabAssets) {
        if (engine::GameObject* panel = tab.ThePanelAnimator.get()) panel->setActive(false);
        if (engine::Text* text = tab.TheText.get()) text->setColor(TabUnselectFontColor);
    }
    // The callback carries no tab, so the selection is read back from the toggle group. With the
    // Ball toggle on, the loop matches it at i = 1. No group, or no toggle on, leaves 0, the Gold
    // tab.
    std::int32_t selected = 0;
    engine::Toggle* first = TheUIShopPopupTabAssets[0].TheToggle.get();
    engine::ToggleGroup* group = first ? first->group() : nullptr;
    const std::vector<engine::Toggle*> on = group ? group->activeToggles() : std::vector<engine::Toggle*>{};
    if (!on.empty()) {
        // -1 marks "no match" and is turned back into 0 below, before it can be used as an index.
        selected = -1;
        for (int i = 0; i < kTabCount; ++i)
            if (TheUIShopPopupTabAssets[static_cast<std::size_t>(i)].TheToggle.get() == on.front()) selected = i;
        if (selected < 0) {
            Log::error(gameObject().path() + ": the tab that is on is not one of the shop's tabs");
            selected = 0;
        }
    }
    // Open() without a tab reads this to return to the same tab, and SelectedTab() below already
    // depends on it.
    SelectedTabIndex = selected;
    UIShopPopupTabAsset& tab = TheUIShopPopupTabAssets[static_cast<std::size_t>(selected)];
    if (engine::Text* text = tab.TheText.get()) text->setColor(TabSelectFontColor);
    if (engine::GameObject* panel = tab.ThePanelAnimator.get()) panel->setActive(true);
    if (SelectedTab() == TabType::Gold)
        UpdateGoldShop();
    else
        UpdateBallShop();
}

void UIShopPopupPanel::UpdateGoldShop() {
    const MarketData* row = FreeGoldRow();
    if (!row) {
        Log::error(gameObject().path() + ": the market table has no gold offer");
        return;
    }
    if (engine::Text* t = freeGold_.RewardText.get()) t->setText(std::to_string(row->RewardQuantity));
    engine::Button* buy = freeGold_.BuyBtn.get();
    if (buy && services_.Menu.StartCheckAD)
        services_.Menu.StartCheckAD(*this, static_cast<int>(Constant::ADKeyType::PopupShopFreeGold), buy);
    // A BonusIntValue of 50 is shown as "+50%".
    if (engine::Text* t = freeGold_.BonusMarkText.get()) t->setText("+" + std::to_string(row->BonusIntValue) + "%");
    if (!buy) return;
    // This runs at every refresh of the tab, so the old handler is removed first; otherwise one
    // click would ask for several ads.
    buy->onClick().removeAllListeners();
    // A row with another cost type keeps a button that has no click handler.
    if (row->CostType != ShopType::Ad) return;
    buy->onClick().addListener([self = engine::WeakRef<UIShopPopupPanel>(this)] {
        UIShopPopupPanel* p = self.get();
        if (!p || !p->services_.Menu.ShowRewarded) return;
        // Taken again whenever an ad can be shown; nothing counts it.
        p->services_.Menu.ShowRewarded({},
                                       [self] {
                                           if (UIShopPopupPanel* shop = self.get()) shop->onFreeGold();
                                       },
                                       {});
    });
}

void UIShopPopupPanel::onFreeGold() {
    // The row is looked up again when the ad has finished, since the click handler keeps no
    // pointer into the table.
    const MarketData* row = FreeGoldRow();
    if (!row || !UserData::HasInstance()) return;
    UserData& user = UserData::Instance();
    auto gold = user.GetCurrency(UnifiedInventoryCurrencyType::Gold);
    // The sum saturates, so a balance near the 64-bit limit stops there and does not wrap to a
    // negative one.
    if (gold) gold->Quantity = SaturatingAdd<std::int64_t>(gold->Quantity, row->RewardQuantity);
    user.PropertyChanged();
    if (services_.Menu.LogEventService) services_.Menu.LogEventService("Etc", kFreeGoldEvent);
    UIMainMenuPanel* menu = Menu();
    // The gold has been credited by now, so a missing menu costs the player only the reward
    // animation.
    if (!menu || !gold) return;
    UserRewardInfo info;
    info.InventoryItem = gold;
    info.SubType = 0;
    info.Quantity = row->RewardQuantity;
    info.FromPos = services_.Menu.LastSelectedPosition ? services_.Menu.LastSelectedPosition() : engine::Vector3{};
    info.TargetPos = {};
    menu->DoUserRewardDirector(info);
}

void UIShopPopupPanel::UpdateBallShop() {
    engine::RecyclingListView* list = TheBallShopScroller.get();
    // Rows are drawn through the list alone, so without it there is nothing to update.
    if (!list) return;
    // The first showing lays the list out; later ones redraw the rows in view.
    if (list->rowCount() != _itemTotalCount || list->activeRows().empty())
        list->reloadData(0.0f);
    else
        list->refreshActiveRows();
    // A list shown in this frame has no size until the next layout pass: lay it out again then.
    if (list->viewHeight() <= 0.0f)
        engine::Engine::get().delayCall(
            0.0f,
            [list = TheBallShopScroller] {
                if (engine::RecyclingListView* l = list.get()) l->reloadData(0.0f);
            },
            life());
}

// Answers with the count cached in OnCreate, the same number UpdateBallShop compares with the
// list's own.
int UIShopPopupPanel::rowCount(engine::RecyclingListView&) {
    return _itemTotalCount;
}

float UIShopPopupPanel::rowHeight(engine::RecyclingListView&, int) {
    return _itemTemplateHeight;
}

// The callback builds a row from the template. Whether the row was just built or handed back by
// the view, Open then binds it to dataIndex, so a reused row takes on its new ball.
engine::ListRow& UIShopPopupPanel::rowView(engine::RecyclingListView& view, int dataIndex) {
    engine::ListRow& row = view.dequeueRow(kRowTemplate, [this](engine::GameObject& content) -> engine::ListRow& {
        engine::GameObject* made = services_.Instantiate ? services_.Instantiate(kRowTemplate, content) : nullptr;
        auto* panel = made ? made->getComponent<UIBallShopCellViewItemPanel>() : nullptr;
        if (panel) return *panel;
        // Without the template a bare row keeps the list working.
        Log::error("UIShopPopupPanel: no ball row template; a bare row stands in");
        // An instance without the row component is destroyed, or it would remain under the content
        // beside the bare row.
        if (made) engine::Engine::get().destroy(*made);
        return content.createChild(kRowTemplate).addComponent<UIBallShopCellViewItemPanel>();
    });
    if (auto* panel = dynamic_cast<UIBallShopCellViewItemPanel*>(&row)) panel->Open(this, dataIndex);
    return row;
}

}  // namespace Trelix6
