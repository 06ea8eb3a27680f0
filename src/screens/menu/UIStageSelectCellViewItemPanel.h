#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Object.h"
#include "framework/halcyx/UICellViewPanel.h"

namespace engine {
class Image;
}

namespace Trelix6 {

class UIMainMenuPanel;
class UIStageSelectItemPanel;

// One row of the stage list: five stage buttons, and the banner picture the row of the
// last played stage can carry.
class UIStageSelectCellViewItemPanel : public Net::Orvane::Halcyx::UICellViewPanel {
public:
    static constexpr const char* kTypeName = "UIStageSelectCellViewItemPanel";
    static constexpr int kCellsPerRow = 5;

    std::array<UIStageSelectItemPanel*, kCellsPerRow> TheUIStageSelectItemPanels{};
    engine::WeakRef<engine::Image> bannerImage;
    UIMainMenuPanel* TheUIMainMenuPanel = nullptr;

    void Open(UIMainMenuPanel* menu, std::int32_t dataIndex);
    void RefreshCellView() override;
    void OnClickBanner();

    std::int32_t RowIndex() const { return rowIndex_; }
    const std::string& AdLink() const { return _adlink; }

    void OnCreate() override;

private:
    std::int32_t rowIndex_ = 0;
    std::string _adlink;
};

}  // namespace Trelix6
