#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

class UIGameMainPanel;

// Buys in-play items with gold, three or twelve at a time, one row per item slot. It opens
// when the player presses a slot with none left and stays open after each purchase; short of
// gold it opens the shop's Gold tab with the "not enough gold" toast instead.
class UIGameItemPurchasePanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameItemPurchasePanel";
    static constexpr const char* kRowField = "TheUIGameItemPurchaseItemAssets";
    static constexpr int kSmallPack = 3;
    static constexpr int kLargePack = 12;
    static constexpr float kToastSeconds = 2.5f;

    explicit UIGameItemPurchasePanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void UpdateInfo();
    // False when nothing was bought (no gold, or not an offered pack).
    bool OnClickItemBuy(int index, int quantity);
    void OnClickCloseBtn() { Close(); }

    // The gold price of a pack of `quantity` (3 or 12) of slot `index`; -1 when not offered.
    static std::int32_t PriceOf(int index, int quantity);

private:
    engine::GameObject* row(int index) const;
    engine::GameObject* rowField(int index, std::string_view name) const;
    void setRowText(int index, std::string_view name, const std::string& text) const;
    UIGameMainPanel* hud() const;
    bool inGame() const;
    void notEnoughGold() const;
    void setGoldOverlay(bool over) const;

    std::shared_ptr<const PlayScreenPorts> ports_;
};

}  // namespace Trelix6
