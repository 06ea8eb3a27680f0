#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/halcyx/UIPopupPanel.h"
#include "screens/menu/rescue/RescueListRows.h"
#include "screens/menu/shop/ShopServices.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Net::Orvane::Localization {
class LocalizeTMText;
}

namespace Trelix6 {

// The rescue list: today's ladder of up to five short levels, which are cleared, which is
// next, the fourth and fifth unlocked by a rewarded ad (once, for good), and the time left
// until the ladder starts again at local midnight. Its one action starts the current level.
class UIRescuePopupPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIRescuePopupPanel";
    static constexpr float kCountdownPeriod = 1.0f;
    // Levels from this position on can be locked behind an ad.
    static constexpr std::int32_t kFirstAdLevel = 3;
    static constexpr std::int32_t kLastAdLevel = 4;

    struct ItemAsset {
        engine::WeakRef<engine::GameObject> Root;
        engine::WeakRef<engine::Button> GetBtn;
        engine::WeakRef<engine::Animator> GetBtnDecoAnim;
        engine::WeakRef<engine::Animator> ListAnim;
        engine::WeakRef<Net::Orvane::Localization::LocalizeTMText> StageText;
    };

    explicit UIRescuePopupPanel(ShopServices services) : services_(std::move(services)) {}

    // Shows the list's object and opens it; the list when the object has one.
    static UIRescuePopupPanel* ShowOn(engine::GameObject* listObject);
    // "HH:MM:SS" until the local midnight after `nowTicks`.
    static std::string TimeLeftText(std::int64_t nowTicks);

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickItemGetBtn(std::int32_t index);

    bool IsShown() const;
    bool GameStarted() const { return gameStarted_; }
    // Today's ladder as the player record holds it.
    RescueListRows::Ladder ReadLadder() const;
    const std::vector<ItemAsset>& TheItemAssets() const { return items_; }

    void onDisable() override;

private:
    void layoutRows();
    void decoNextFrame(std::int32_t row, std::string trigger);
    void setGoldInput(bool on) const;
    void unlockLevel(std::int32_t index);
    engine::Routine etorCountdown();
    engine::Routine etorCheckAD();

    ShopServices services_;
    std::vector<ItemAsset> items_;
    engine::WeakRef<engine::Button> CloseBtn;
    engine::WeakRef<engine::Text> TimeLeftText_;
    bool gameStarted_ = false;
    engine::RoutineHandle crtCountdown_, crtCheckAD_;
};

}  // namespace Trelix6
