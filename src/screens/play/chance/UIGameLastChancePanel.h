#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/Routine.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"
#include "screens/play/chance/LastChanceOffer.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Trelix6 {

// The offer after a lost Normal or Infinity stage: continue after a rewarded ad (once a
// day per mode) or for 600 or 900 gold, while a real-time countdown runs; a touch anywhere
// else skips a second of it, and its end declines. The answer goes to the play controller
// once per opening. Widgets are the objects below the pop-up named after their fields.
class UIGameLastChancePanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameLastChancePanel";
    static constexpr const char* kCountState = "Count";
    static constexpr int kOpenSound = Constant::AudEffID_LastChanceAppear;
    static constexpr const char* kGoldSpendID = "ITM007";

    explicit UIGameLastChancePanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    static int kHashCount();

    // Where this opening's answer goes (true: a continue was granted); set before Open.
    void SetAnswer(std::function<void(bool use)> answer) { answer_ = std::move(answer); }

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickCloseBtn() { Close(); }
    void OnClickAdLastChanceBtn();
    void OnClickGoldLastChanceBtn();

    // Set by a touch on AnyTouchBtn, taken by the countdown.
    bool TestAnyTouch = false;

    // Tests and scripts.
    LastChanceOffer::Offer ShownOffer() const { return offer_; }
    // Whole seconds left on the countdown, as its label shows them.
    int CountSecondsLeft() const;

private:
    engine::GameObject* field(std::string_view name) const;
    void wire(std::string_view button, std::function<void()> action);
    void setShown(std::string_view name, bool on) const;
    engine::Animator* countAnim() const;
    void showOffer();
    void updateCountLabel() const;
    // The play controller takes the continue; the pop-up closes without declining.
    void grant();
    void answer(bool use);
    GameModeType mode() const;

    engine::Routine etorCount();

    std::shared_ptr<const PlayScreenPorts> ports_;
    std::function<void(bool)> answer_;
    engine::RoutineHandle crtCount_;
    LastChanceOffer::Offer offer_ = LastChanceOffer::Offer::Discount;
    bool _adSuccessHandled = false;
    // This opening has answered; a second answer (a late ad, a second close) is dropped.
    bool answered_ = true;
    std::uint32_t opening_ = 0;
};

}  // namespace Trelix6
