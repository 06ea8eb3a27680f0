#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screens/play/rescue/UIGameRescueResultPopupPanel.h"

namespace Trelix6 {

// After a rescue level is won: the level's reward (gold for levels 1 to 4, two items for
// level 5), free gold for an ad and the parade link. Closing leads to the rescue list for
// the next level, without leaving play.
class UIGameRescueResultSuccessPanel : public UIGameRescueResultPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameRescueResultSuccessPanel";
    static constexpr int kAdKey = 6;
    static constexpr int kOpenSound = 8;
    enum class RewardPicture { None = -1, Coins = 0, Items = 1 };

    // A level's reward: what is granted (a "gold" key or item IDs with amounts), the
    // number its label shows and the picture.
    struct LevelReward {
        std::vector<std::pair<std::string, std::int32_t>> parts;
        std::int32_t shownAmount = 0;
        RewardPicture picture = RewardPicture::None;
    };
    static LevelReward RewardOf(std::int32_t levelInt);

    using UIGameRescueResultPopupPanel::UIGameRescueResultPopupPanel;

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void AbsorbReward(const std::string& key, std::int32_t value);
};

}  // namespace Trelix6
