#pragma once

#include <functional>

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"

namespace engine {
class Button;
}

namespace Trelix6 {

// The quit question the back key opens in the main menu: Yes closes it and ends the game
// one frame later, No closes it.
class UIExitPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIExitPanel";

    explicit UIExitPanel(std::function<void()> quitApplication) : quit_(std::move(quitApplication)) {}

    engine::WeakRef<engine::Button> YesBtn;
    engine::WeakRef<engine::Button> NoBtn;

    void OnCreate() override;
    void Quit();

private:
    std::function<void()> quit_;
};

}  // namespace Trelix6
