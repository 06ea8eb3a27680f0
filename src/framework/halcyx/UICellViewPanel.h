#pragma once

#include <functional>

#include "engine/ui/ListRow.h"
#include "framework/halcyx/UIWindow.h"

namespace Net::Orvane::Halcyx {

// Base of the rows of a recycling list view. Behaves like UIPanel; a refresh by the list
// hands the row's data index to OnRefreshCellViewHandler.
class UICellViewPanel : public engine::ListRow, public UIWindow {
public:
    bool IsAwakeOpen = false;
    std::function<void(int)> OnRefreshCellViewHandler;  // may be empty

    virtual void RefreshCellView();
    void OnCreate() override;
    void Open() override;
    bool Close() override;

    void refreshRow() override { RefreshCellView(); }
    void onCreate() override;
};

}  // namespace Net::Orvane::Halcyx
