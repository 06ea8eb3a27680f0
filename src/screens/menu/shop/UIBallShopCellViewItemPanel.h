#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "data/tables/BallData.h"
#include "engine/Object.h"
#include "framework/halcyx/UICellViewPanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace Trelix6 {

class UIShopPopupPanel;

// One row of the shop's ball list: the skin's character, its size pips, and a button to
// buy it for gold or to use it once owned; the selected ball shows its own background.
class UIBallShopCellViewItemPanel : public Net::Orvane::Halcyx::UICellViewPanel {
public:
    static constexpr const char* kTypeName = "UIBallShopCellViewItemPanel";
    static constexpr const char* kSelectedAnimation = "run_01";
    static constexpr const char* kOwnedAnimation = "walk_01";
    static constexpr const char* kForSaleAnimation = "idle_01";
    static constexpr const char* kDefaultSkin = "001";

    BallData TheBallData;

    void OnCreate() override;
    void Open(UIShopPopupPanel* shop, std::int32_t dataIndex);
    void RefreshCellView() override;
    void UpdateInfo();
    void OnClickBuyBtn();
    void OnClickUseBtn();

    std::int32_t DataIndex() const { return dataIndex_; }
    // Whether the player owns the row's ball.
    bool IsOwned() const;
    bool IsSelected() const;

private:
    void refreshShop();

    UIShopPopupPanel* shop_ = nullptr;
    std::int32_t dataIndex_ = -1;
    std::array<engine::WeakRef<engine::GameObject>, 2> BGSelectOnOffImages;
    std::vector<engine::WeakRef<engine::GameObject>> SizeImage;
    engine::WeakRef<engine::Button> BuyBtn, UseBtn;
    engine::WeakRef<engine::Text> BuyText;
    engine::WeakRef<engine::GameObject> SelectedImage;
    // The ball itself, in the skin's ball look.
    engine::WeakRef<engine::Image> BallImage;
    engine::WeakRef<engine::SkeletonAnimation> TheSkel;
};

}  // namespace Trelix6
