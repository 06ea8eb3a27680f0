#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/Routine.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"

#include "engine/GameObject.h"

namespace Trelix6 {

class GameManager;

// What the Normal and Infinity result pop-ups share: the time left until the rescue
// ladder renews, the parade and rescue links, free gold for a rewarded ad, and the ways
// out of play. Widgets are the objects below the pop-up named after their fields.
class UIGameResultPopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr float kTimeLeftPeriod = 1.0f;

    explicit UIGameResultPopupPanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    void OnClickADGoldBtn();
    void OnClickRescueBtn();
    // The free-gold amount: the first gold offer of the market table.
    static std::int32_t FreeGoldAmount();

protected:
    GameManager* manager() const;
    engine::GameObject* field(std::string_view name) const;
    template <class T>
    T* widget(std::string_view name) const {
        engine::GameObject* go = field(name);
        return go ? go->getComponent<T>() : nullptr;
    }
    void setText(std::string_view name, const std::string& text) const;
    void wire(std::string_view button, std::function<void()> action);

    // (Re)starts the time-left label: now and then every second.
    void startTimeLeft();
    // The free-gold button usable exactly when an ad is ready, and watched for one.
    void setUpFreeGold(int adKey);
    void terminateWorld() const;
    void goToMainMenu() const;
    void log(std::string_view key, std::string_view value) const;
    // Next frame, a scene-state message for play.
    void playNextFrame(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd);
    void playNow(GameModeType mode, std::int32_t stageIndex, bool needCheckAds, bool forceAd) const;

    std::shared_ptr<const PlayScreenPorts> ports_;

private:
    engine::Routine etorDailyTimeStamp();

    engine::RoutineHandle crtDailyTimeStamp_;
};

}  // namespace Trelix6
