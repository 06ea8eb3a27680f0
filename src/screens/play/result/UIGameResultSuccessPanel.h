#pragma once

#include <cstdint>

#include "screens/play/result/UIGameResultPopupPanel.h"

namespace Trelix6 {

// After a Normal stage is cleared: its stars one by one, the star currency counting up,
// free gold for an ad, Next (the following stage; the first after the last) and the way
// home. On the rating stage the first Next or close asks for a rating instead.
class UIGameResultSuccessPanel : public UIGameResultPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameResultSuccessPanel";
    static constexpr int kAdKey = 4;
    static constexpr int kOpenSound = 8;
    static constexpr int kStarSound = 14;
    static constexpr float kStarOnDelay = 0.7f;
    static constexpr float kStarCountDelay = 0.85f;
    static constexpr float kStarStep = 0.4f;
    static constexpr float kUnlockDelay = 2.0f;
    static constexpr std::int32_t kRatingStage = 14;

    using UIGameResultPopupPanel::UIGameResultPopupPanel;

    void OnCreate() override;
    void Open(std::int32_t clearRank, std::int32_t getRankMedalCount);
    void OnClickNextBtn();
    bool Close() override;

    // (StageIndex + 1) mod the number of stages.
    static std::int32_t NextStageIndex(std::int32_t stageIndex, std::int32_t stageCount);

private:
    bool ratingDue() const;
    void askRating();

    bool nextStageHandled_ = false;
};

}  // namespace Trelix6
