#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "framework/halcyx/UICellViewPanel.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
}  // namespace engine

namespace Trelix6 {

class UIStarPassPopupPanel;

// One tier of the star pass: the stars it needs, its first-row (free) and second-row
// (bonus) rewards with their claim buttons. List index 0 is the highest tier; the object
// is named "Tier[t]" after its tier t.
class UIStarPassCellViewItemPanel : public Net::Orvane::Halcyx::UICellViewPanel {
public:
    static constexpr const char* kTypeName = "UIStarPassCellViewItemPanel";
    // Tier looks (TheAnimator) and reward-side looks (the get animators).
    static constexpr const char* kHashDefault = "Normal";
    static constexpr const char* kHashObtain = "Obtain";
    static constexpr const char* kHashDisable = "Disable";
    static constexpr const char* kHashAvailable = "Available";
    static constexpr const char* kHashAvailableDirect = "AvailableDirect";
    static constexpr const char* kHashUnavailable = "Unavailable";
    static constexpr float kAvailableAnimWindow = 0.1f;  // s after the pop-up opened
    static constexpr const char* kGoldOneIconSprite = "icon/coin";

    engine::WeakRef<engine::Animator> TheAnimator;
    engine::WeakRef<engine::Image> StarBG, VIPBG, FreeBG, StarIcon, VIPIcon, FreeIcon;
    engine::WeakRef<engine::Text> StarIconQuantity, VIPQuantity, FreeQuantity;
    engine::WeakRef<engine::Animator> VIPGetAnimator, FreeGetAnimator;
    engine::WeakRef<engine::Button> VIPGetBtn, FreeGetBtn;
    UIStarPassPopupPanel* TheUIStarPassPopupPanel = nullptr;

    void OnCreate() override;
    void Open(UIStarPassPopupPanel* popup, std::int32_t dataIndex);
    void RefreshCellView() override;
    void UpdateItem();
    void OnClickItemGetBtn(bool isVip);
    void Show();
    void Hide();

    std::int32_t DataIndex() const { return dataIndex_; }
    // The tier this row shows: the highest tier at list index 0.
    std::int32_t InvertDataIndex() const;

private:
    void ShowReward(bool isVip);

    std::int32_t dataIndex_ = 0;
};

}  // namespace Trelix6
