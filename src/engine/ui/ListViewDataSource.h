#pragma once

namespace engine {

class ListRow;
class RecyclingListView;

// What a screen tells its recycling list view.
class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int rowCount(RecyclingListView& view) = 0;
    virtual float rowHeight(RecyclingListView& view, int dataIndex) = 0;
    // A row for `dataIndex`, taken with view.dequeueRow(...) and set up for that index.
    virtual ListRow& rowView(RecyclingListView& view, int dataIndex) = 0;
};

}  // namespace engine
