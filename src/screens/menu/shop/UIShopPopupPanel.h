#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/Object.h"
#include "engine/base/Color.h"
#include "engine/ui/ListViewDataSource.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/shop/ShopServices.h"

namespace engine {
class Button;
class GameObject;
class RecyclingListView;
class Text;
class Toggle;
}  // namespace engine

namespace Trelix6 {

class UIMainMenuPanel;

// The shop: the Gold tab's free gold for a rewarded ad and the Ball tab's list of every
// ball skin, bought with gold or put to use. While it is open the gold counter of the
// screen below is lifted over the pop-ups, so the player sees the gold change.
class UIShopPopupPanel : public Net::Orvane::Halcyx::UIPopupPanel, public engine::ListViewDataSource {
public:
    static constexpr const char* kTypeName = "UIShopPopupPanel";
    static constexpr const char* kRowTemplate = "UIBallShopCellViewItemPanel";
    static constexpr const char* kFreeGoldEvent = "free_shop";
    enum class TabType { Gold = 0, Ball = 1 };
    static constexpr int kTabCount = 2;

    struct UIShopPopupTabAsset {
        engine::WeakRef<engine::Toggle> TheToggle;
        engine::WeakRef<engine::Text> TheText;
        engine::WeakRef<engine::GameObject> ThePanelAnimator;
    };
    // The free-gold row's widgets (row 0 of the Gold tab).
    struct UIShopGoldPopupAsset {
        engine::WeakRef<engine::Text> RewardText;
        engine::WeakRef<engine::Button> BuyBtn;
        engine::WeakRef<engine::Text> BonusMarkText;
    };

    explicit UIShopPopupPanel(ShopServices services) : services_(std::move(services)) {}

    // Shows the shop's object and opens it on a tab; the shop when the object has one.
    static UIShopPopupPanel* ShowOn(engine::GameObject* shopObject, TabType tab);

    engine::Color TabSelectFontColor{0.12f, 0.14f, 0.15f, 1.0f};
    engine::Color TabUnselectFontColor{0.66f, 0.71f, 0.75f, 1.0f};
    std::int32_t SelectedTabIndex = 0;
    // The ball row template's height (the scene's "rowHeight").
    float RowHeight = 190.0f;

    void OnCreate() override;
    // Opens on the tab shown last.
    void Open() override;
    void Open(TabType tabType);
    bool Close() override;
    void OnClickCloseBtn() { Close(); }
    void OnValueChangedTab(bool isOn);
    void UpdateGoldShop();
    // Redraws the ball rows in view.
    void UpdateBallShop();

    bool IsShown() const;
    TabType SelectedTab() const { return static_cast<TabType>(SelectedTabIndex); }
    const ShopServices& Services() const { return services_; }
    UIMainMenuPanel* Menu() const;
    bool InGame() const;

    // The ball list.
    int rowCount(engine::RecyclingListView& view) override;
    float rowHeight(engine::RecyclingListView& view, int dataIndex) override;
    engine::ListRow& rowView(engine::RecyclingListView& view, int dataIndex) override;

private:
    void overlayGold(bool isOverlay);
    void onFreeGold();

    ShopServices services_;
    engine::WeakRef<engine::Button> CloseBtn;
    std::array<UIShopPopupTabAsset, kTabCount> TheUIShopPopupTabAssets;
    UIShopGoldPopupAsset freeGold_;
    engine::WeakRef<engine::RecyclingListView> TheBallShopScroller;
    std::int32_t _itemTotalCount = 0;
    float _itemTemplateHeight = 0.0f;
};

}  // namespace Trelix6
