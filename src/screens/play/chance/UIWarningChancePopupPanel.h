#pragma once

#include <memory>

#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"

namespace Trelix6 {

// The gift-box chance after its rewarded ad: play stands still (time scale 0) while it
// shows the selected ball; dismissing it restores the time scale and arms the impact
// ball for the coming volley.
class UIWarningChancePopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIWarningChancePopupPanel";

    explicit UIWarningChancePopupPanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    // Hidden without a close (the screen left under it): play does not stay stopped.
    void onDisable() override;

    float StoredTimeScale() const { return _storedTimeScale; }
    bool IsOpen() const { return isOpen_; }

private:
    std::shared_ptr<const PlayScreenPorts> ports_;
    float _storedTimeScale = 1.0f;
    bool isOpen_ = false;
};

}  // namespace Trelix6
