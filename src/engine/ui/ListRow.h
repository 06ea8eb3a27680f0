#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace engine {

class RecyclingListView;

// A row of a recycling list view. Rows are pooled: when a row scrolls out of view it is
// hidden and handed out again for another data index. Screens derive their row panels
// from it.
class ListRow : public Behaviour {
public:
    // The data index the row shows now (-1 while pooled).
    int dataIndex() const { return dataIndex_; }
    RecyclingListView* listView() const { return view_; }
    const std::string& templateKey() const { return key_; }

    // Called by RecyclingListView::refreshActiveRows on every shown row.
    virtual void refreshRow() {}

private:
    friend class RecyclingListView;
    int dataIndex_ = -1;
    RecyclingListView* view_ = nullptr;
    std::string key_;
};

}  // namespace engine
