#pragma once

#include <cstdint>

#include "framework/halcyx/UIPopupPanel.h"

namespace Trelix6 {

// The four pages that introduce the items on the stage that first offers them; its button
// turns the pages and closes the pop-up after the last.
class UIGameItemHelpPanel : public Net::Orvane::Halcyx::UIPopupPanel {
public:
    static constexpr const char* kTypeName = "UIGameItemHelpPanel";
    static constexpr int kPageCount = 4;

    void OnCreate() override;
    void Open() override;
    bool Close() override;
    void OnClickNextBtn();

    std::int32_t Index() const { return index_; }

private:
    void updatePages();

    std::int32_t index_ = 0;
};

}  // namespace Trelix6
