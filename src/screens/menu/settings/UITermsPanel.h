#pragma once

#include <cstdint>

#include "engine/Object.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/settings/SettingsContext.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace Trelix6 {

// The first-run agreement of a first player in Korea: two check boxes. It cannot be closed
// (nor by the back key) before both are ticked; ticking the second closes it, and its close
// starts the first player's stage 0 one frame later.
class UITermsPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UITermsPanel";
    static constexpr const char* kFirstUserLogID = "SendFirstUserStage0";
    static constexpr std::int32_t kAgreementsNeeded = 2;
    static constexpr float kLabelPadding = 10.0f;

    explicit UITermsPanel(SettingsContext context) : context_(std::move(context)) {}

    engine::WeakRef<engine::Toggle> Yes1Toggle, Yes2Toggle;
    engine::WeakRef<engine::Text> Agreement1TexLoc, Agreement2TexLoc;
    engine::WeakRef<engine::GameObject> Agreement1ContentRTTrans, Agreement2ContentRTTrans;

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnChangeToggle(bool isOn);

    std::int32_t CheckedCount() const { return _checkedCount; }

private:
    void FitAgreement(engine::Text* label, engine::GameObject* content) const;
    void StartFirstPlayer();

    SettingsContext context_;
    std::int32_t _checkedCount = 0;
};

}  // namespace Trelix6
