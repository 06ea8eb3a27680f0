#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/base/Event.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class ListRow;
class ListViewDataSource;
class ScrollRect;

// A vertical list over a scroll view (the ScrollRect on the same object) that only keeps
// rows for the data indices in view. Rows are laid out from the top of the content, each
// as tall as the data source says, with `spacing` between them and padding at both ends.
// Scrolling hides rows that leave the view and hands them out again (dequeueRow) for the
// rows that come in; the data source sets each one up for its index.
//
// Scroll position: pixels from the top (0 = first row at the top of the view).
// Snapping (off by default): once a free scroll slows below the threshold, the list turns
// inertia off and glides the row under the watch point to the jump-to point, then tells
// onSnapped listeners (which usually turn inertia back on).
class RecyclingListView : public Behaviour {
public:
    using RowFactory = std::function<ListRow&(GameObject& content)>;

    void setDataSource(ListViewDataSource* source) { source_ = source; }
    ListViewDataSource* dataSource() const { return source_; }
    ScrollRect* scrollRect() const;

    float spacing() const { return spacing_; }
    void setSpacing(float s) { spacing_ = s; }
    float paddingTop() const { return padTop_; }
    float paddingBottom() const { return padBottom_; }
    void setPadding(float top, float bottom) {
        padTop_ = top;
        padBottom_ = bottom;
    }

    // With a row name ("StageRow"), a shown row's object is named "StageRow[i]" after its
    // data index i and a pooled one "StageRow", so scripts reach rows by index.
    const std::string& rowName() const { return rowName_; }
    void setRowName(std::string name) { rowName_ = std::move(name); }
    // "Name[i]": the object name for data index i.
    static std::string indexedName(std::string_view name, int index);

    // A pooled row made by `make` (under the content) for template `key`.
    ListRow& dequeueRow(const std::string& key, const RowFactory& make);

    // Reads the row count and heights again, puts every row back in the pool and shows the
    // rows at `positionFactor` (0 = top, 1 = bottom end).
    void reloadData(float positionFactor = 0.0f);
    // Scrolls at once so that row `dataIndex` starts at the top of the view, moved by
    // `viewOffset` (fraction of the view height, down) and `rowOffset` (fraction of the
    // row's height, up); with `useSpacing` the spacing above the row shows too. The result
    // is kept inside the scroll range, and `dataIndex` inside the rows.
    void jumpToDataIndex(int dataIndex, float viewOffset = 0.0f, float rowOffset = 0.0f, bool useSpacing = true);
    void refreshActiveRows();

    int rowCount() const { return static_cast<int>(heights_.size()); }
    float contentHeight() const;
    float viewHeight() const;
    float scrollPosition() const;
    void setScrollPosition(float px);
    float maxScrollPosition() const;
    // Top of row `dataIndex` from the top of the content.
    float rowTop(int dataIndex) const;
    // The row showing `dataIndex`, or null when it is not in view.
    ListRow* rowFor(int dataIndex) const;
    // Shown rows, by data index.
    std::vector<ListRow*> activeRows() const;
    // Rows made so far (shown and pooled).
    int createdRowCount() const { return created_; }

    bool snapping() const { return snapping_; }
    void setSnapping(bool on) { snapping_ = on; }
    void setSnapVelocityThreshold(float pxPerSecond) { snapThreshold_ = pxPerSecond; }
    void setSnapWatchOffset(float f) { snapWatch_ = f; }
    void setSnapJumpToOffset(float f) { snapJumpTo_ = f; }
    void setSnapRowCenterOffset(float f) { snapRowCenter_ = f; }
    void setSnapTweenTime(float s) { snapTime_ = s; }
    UiEvent<int>& onSnapped() { return snapped_; }

    void onCreate() override;
    void onDestroy() override;
    void update() override;

private:
    struct Pool {
        std::vector<WeakRef<ListRow>> rows;
    };
    void layoutContent();
    void refreshVisible();
    void recycle(ListRow& row);
    void place(ListRow& row, int dataIndex);
    int rowAt(float position) const;
    void startSnap();
    void bindScroll();

    ListViewDataSource* source_ = nullptr;
    std::string rowName_;
    std::vector<float> heights_;
    std::vector<float> tops_;
    std::map<int, WeakRef<ListRow>> active_;
    std::map<std::string, Pool> pools_;
    int created_ = 0;
    float spacing_ = 0.0f;
    float padTop_ = 0.0f;
    float padBottom_ = 0.0f;
    bool refreshing_ = false;
    WeakRef<ScrollRect> boundScroll_;
    EventToken scrollToken_ = 0;

    bool snapping_ = false;
    float snapThreshold_ = 100.0f;
    float snapWatch_ = 0.0f;
    float snapJumpTo_ = 0.0f;
    float snapRowCenter_ = 0.0f;
    float snapTime_ = 0.3f;
    bool snapActive_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapElapsed_ = 0.0f;
    int snapIndex_ = -1;
    UiEvent<int> snapped_;
};

}  // namespace engine
