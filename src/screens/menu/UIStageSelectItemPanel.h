#pragma once

#include <array>
#include <cstdint>

#include "engine/Object.h"
#include "engine/base/Color.h"
#include "framework/halcyx/UIPanel.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Trelix6 {

class UIStageSelectCellViewItemPanel;

// One stage button of the stage list: a played stage shows its stars, the stage to play
// next is highlighted, later stages are locked. Pressing an open stage starts it.
class UIStageSelectItemPanel : public Net::Orvane::Halcyx::UIPanel {
public:
    static constexpr const char* kTypeName = "UIStageSelectItemPanel";
    static constexpr int kStarCount = 3;
    static constexpr engine::Color kNextTextColor{0.122f, 0.141f, 0.153f, 1.0f};
    static constexpr engine::Color kPlayedTextColor{0.96f, 0.97f, 0.98f, 1.0f};

    enum class CellState { Played, Next, Locked };
    // The state of stage s for a player with `recordCount` stage records.
    static CellState StateOf(std::int32_t stageDataIndex, std::int32_t recordCount);

    engine::WeakRef<engine::Button> SelectBtn;
    engine::WeakRef<engine::Animator> BGAnimator;
    engine::WeakRef<engine::Image> BGImage;
    engine::WeakRef<engine::Text> StageText;
    std::array<engine::WeakRef<engine::Image>, kStarCount> StageRankStars;
    engine::WeakRef<engine::Image> LockIconImage;
    UIStageSelectCellViewItemPanel* TheUIStageSelectCellViewItemPanel = nullptr;

    void Open(UIStageSelectCellViewItemPanel* row, std::int32_t dataIndex, std::int32_t cellIndex);
    void UpdateItem();
    void OnClickSelectButton();

    std::int32_t StageDataIndex() const { return stageDataIndex_; }
    CellState State() const { return state_; }
    int LitStars() const;

    void OnCreate() override;

private:
    void SetVisuals(bool open);

    std::int32_t dataIndex_ = 0;
    std::int32_t cellIndex_ = 0;
    std::int32_t stageDataIndex_ = 0;
    CellState state_ = CellState::Locked;
};

}  // namespace Trelix6
