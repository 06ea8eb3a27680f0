#pragma once

#include <memory>
#include <string_view>

#include "framework/halcyx/UIPopupPanel.h"
#include "screens/play/PlayScreenPorts.h"

namespace engine {
class GameObject;
}

namespace Trelix6 {

class UIGameTemplatePopupPanel;

// Play stands still (time scale 0) while it shows: resume, retry the same game, the way
// home after a yes/no question, and the sound-effect switch. Widgets are the objects below
// the pop-up named after their fields.
class UIGamePausePopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGamePausePopupPanel";

    explicit UIGamePausePopupPanel(std::shared_ptr<const PlayScreenPorts> ports) : ports_(std::move(ports)) {}

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    // Hidden without a close (the screen left under it): play does not stay stopped.
    void onDisable() override;
    void OnClickResumeBtn() { Close(); }
    void OnClickRetryBtn();
    void OnClickGotoMainBtn();
    void OnValueChangedSFXToggle(bool isOn);

    float StoredTimeScale() const { return _storedTimeScale; }
    bool IsOpen() const { return isOpen_; }

private:
    engine::GameObject* field(std::string_view name) const;
    void setShown(std::string_view name, bool on) const;
    UIGameTemplatePopupPanel* confirm() const;
    void leavePlay();

    std::shared_ptr<const PlayScreenPorts> ports_;
    float _storedTimeScale = 1.0f;
    bool isOpen_ = false;
};

}  // namespace Trelix6
