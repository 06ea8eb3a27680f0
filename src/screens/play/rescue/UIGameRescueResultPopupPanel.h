#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"

namespace Trelix6 {

class GameManager;
struct StageRescueData;

// What the two rescue result pop-ups share: free gold for a rewarded ad, the link to the
// parade track, the player's gold and the level's name. Widgets are the objects below the
// pop-up named after their fields.
class UIGameRescueResultPopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    explicit UIGameRescueResultPopupPanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    // The rescue level that ended (its LevelInt names it and picks the reward).
    const StageRescueData* RescueData() const;
    std::int32_t LevelInt() const;
    // The world position of a widget; the origin when the panel lacks it.
    engine::Vector3 WorldOf(std::string_view name) const;

protected:
    GameManager* manager() const;
    engine::GameObject* field(std::string_view name) const;
    template <class T>
    T* widget(std::string_view name) const {
        engine::GameObject* go = field(name);
        return go ? go->getComponent<T>() : nullptr;
    }
    void wire(std::string_view button, std::function<void()> action);
    void setShown(std::string_view name, bool on) const;
    void setInteractable(bool on) const;

    // The opening steps both panels share: the free-gold and parade buttons, the gold
    // counter's canvas, the level's name, the ad-button watch and the gold label.
    void showButtons() const;
    void enableCurrencyCanvas() const;
    void showLevelName() const;
    void watchAd(int adKey);
    void writeGold() const;
    void terminateWorld() const;
    void goToMainMenu() const;

    std::shared_ptr<const PlayScreenPorts> ports_;

private:
    void onClickADGoldBtn();
};

}  // namespace Trelix6
